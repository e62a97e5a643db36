// KCCPPacket: sends one control-pad channel event, filled from its own fields by message kind,
// on a socket the caller has connected, at most once per `sendRate` seconds of game clock.
//
// A channel id is a signed 8-bit value, stored sign-extended (-1 is all 32 bits set); an id
// outside -128..127 is one error line, and the packet never sends (`Valid()` is false).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/controls/c_pad_channel_event.h"

namespace pw {

class ByteSocket;

enum class CCPMessageType { String = 0, Value = 1, RangeValue = 2, Other = 3 };

class KCCPPacket {
public:
    bool active = true;          // carried, not consulted
    bool debug = false;          // log each send
    std::string description;     // not consulted
    std::string valString;       // label to send
    int valInt = 0;              // value to send (its 32 bits go out unchanged)
    int min = 0, max = 0;        // range to send
    int type = 0;                // a CCPMessageType
    bool cPrivate = false;       // not consulted
    CPadChannelEvent channelEvent;
    float sendRate = 0.5f;       // seconds between sends
    float nextSendTime = 0;      // game clock of the earliest next send
    bool disableSendRateCheck = false;
    std::vector<uint8_t> bytes;  // the last record sent

    KCCPPacket() = default;
    KCCPPacket(const std::string& mId, int chId);
    explicit KCCPPacket(int chId);
    KCCPPacket(int chId, int tp);

    bool Valid() const { return valid_; }
    void SetMasterCHId(const std::string& id) { channelEvent.masterChannelIdentifier(id); }
    // Fills and sends the event; false when within the send interval, a range message has no
    // positive maximum, the packet is invalid or the socket refused the bytes.
    bool Communicate(ByteSocket& sk);

private:
    void SetChannel(int chId);
    bool valid_ = true;
};

}  // namespace pw
