/*
 * Fills one channel event from the packet's fields and sends it over the caller's socket at a
 * limited rate. The constructors here check and store the channel id. Communicate then copies the
 * fields chosen by type into channelEvent, serializes it and passes the bytes to the socket.
 */
#include "game/controls/kccp_packet.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/net/byte_socket.h"

namespace pw {

namespace {

float GameClock() {
    App* app = App::Current();
    return app ? float(app->GetTime().time) : 0.0f;
}

}  // namespace

KCCPPacket::KCCPPacket(const std::string& mId, int chId) {
    SetMasterCHId(mId);
    SetChannel(chId);
}

KCCPPacket::KCCPPacket(int chId) { SetChannel(chId); }

KCCPPacket::KCCPPacket(int chId, int tp) : type(tp) { SetChannel(chId); }

void KCCPPacket::SetChannel(int chId) {
    if (chId < -128 || chId > 127) {
        Log::Error("KCCPPacket: channel id " + std::to_string(chId) + " is outside -128..127; the packet is not sent");
        valid_ = false;
        return;
    }
    // The range check makes the int8_t step lossless, and widening through int32_t keeps the sign:
    // -2 is stored as 0xFFFFFFFE, which the log lines cast back to -2.
    channelEvent.channelIdentifier(uint32_t(int32_t(int8_t(chId))));
}

bool KCCPPacket::Communicate(ByteSocket& sk) {
    if (!valid_) return false;
    float clock = GameClock();
    if (clock < nextSendTime && !disableSendRateCheck) return false;
    switch (type) {
        case int(CCPMessageType::String): channelEvent.inputLabel(valString); break;
        case int(CCPMessageType::Value): channelEvent.inputValue(uint32_t(valInt)); break;
        case int(CCPMessageType::RangeValue):
            // A range without a positive maximum is never sent, and changes nothing.
            if (max <= 0) return false;
            channelEvent.inputValue(uint32_t(valInt));
            channelEvent.inputMin(uint32_t(min));
            channelEvent.inputMax(uint32_t(max));
            channelEvent.inputLabel(valString);
            break;
        // Other kinds send channelEvent as it already stands.
        default: break;
    }
    bytes = channelEvent.ToBytes();
    if (debug && type == int(CCPMessageType::Value))
        Log::Info("KCCPPackt  Communicating on ch : " + std::to_string(int32_t(channelEvent.channelIdentifier())) +
                  " val = " + std::to_string(int32_t(channelEvent.inputValue())));
    if (debug && type == int(CCPMessageType::String))
        Log::Info("KCCPPackt  Communicating on ch : " + std::to_string(int32_t(channelEvent.channelIdentifier())) +
                  " val = " + channelEvent.inputLabel());
    if (!sk.Send(bytes.data(), bytes.size())) return false;
    // Only an accepted send moves the limit, so a refused one can be retried at once. A send at
    // 10.0 with sendRate 0.5 blocks calls until the clock reads 10.5.
    nextSendTime = clock + sendRate;
    return true;
}

}  // namespace pw
