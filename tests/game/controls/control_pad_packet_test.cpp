// The control-pad channel event's record, byte for byte, and the sender's rules: the message
// kinds, the send interval and its override, ranges without a maximum, bad channel ids; sent to a
// loopback listener over the engine's byte socket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/controls/c_pad_channel_event.h"
#include "game/controls/kccp_packet.h"
#include "support/loopback_listener.h"
#include "support/test_app.h"

namespace pw {
namespace {

// Puts the number together byte by byte, lowest first, so the result does not depend on the byte
// order of the machine running the test.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The bytes of a slot up to its first zero, and whether the rest of the slot is all zeros.
std::string SlotText(const std::vector<uint8_t>& b, size_t at, size_t width, bool& restZero) {
    std::string text;
    size_t i = at;
    while (i < at + width && b[i] != 0) text += char(b[i++]);
    // A slot filled to its last byte leaves nothing to check, and restZero stays true; the text's
    // length then has to show that the ending zero is absent.
    restZero = true;
    for (; i < at + width; ++i) restZero &= b[i] == 0;
    return text;
}

TEST(ControlPadPacket, ANewEventIsTheFixedHeaderAndZeros) {
    std::vector<uint8_t> b = CPadChannelEvent().ToBytes();
    // The size follows from the last slot: it begins at byte 540 and is 128 wide, which ends the
    // record at 668.
    ASSERT_EQ(b.size(), 668u);
    const std::vector<uint8_t> head = {0x9C, 0x02, 0, 0, 0x07, 0, 0, 0, 0x90, 0x02, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12), head);
    // ASSERT stops at the first wrong byte, so one shifted field does not give hundreds of
    // failures.
    for (size_t i = 12; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "byte " << i;
}

TEST(ControlPadPacket, FieldsGoToTheirOffsetsLittleEndian) {
    CPadChannelEvent e;
    // Four different bytes make the order visible: the lowest, 0x04, must be at offset 12 and the
    // highest, 0x01, at 15.
    e.channelIdentifier(0x01020304);
    e.inputMin(5);
    // Has its top bit set, so the value must pass through unsigned and without a sign change.
    e.inputMax(0xA0B0C0D0);
    e.inputValue(uint32_t(-1));
    e.inputLabel("Throttle");
    e.masterChannelIdentifier("pad");
    std::vector<uint8_t> b = e.ToBytes();
    EXPECT_EQ(b[12], 0x04);
    EXPECT_EQ(b[15], 0x01);
    EXPECT_EQ(U32At(b, 16), 5u);
    EXPECT_EQ(U32At(b, 20), 0xA0B0C0D0u);
    EXPECT_EQ(U32At(b, 24), 0xFFFFFFFFu);
    bool zero = false;
    // The label's slot covers bytes 28 to 539 and the name's slot follows at once at 540, so an
    // overlong label would run into the name.
    EXPECT_EQ(SlotText(b, 28, 512, zero), "Throttle");
    EXPECT_TRUE(zero);
    EXPECT_EQ(SlotText(b, 540, 128, zero), "pad");
    EXPECT_TRUE(zero);
}

TEST(ControlPadPacket, TextsAreCutToTheirCharactersAndToWholeCharactersInTheirSlots) {
    const std::string euro = "\xE2\x82\xAC";   // three bytes
    // Two limits apply. Characters are counted first, 511 for the label and 123 for the name; then
    // the bytes must fit the slot with a zero left over. For plain letters the first limit
    // decides, for this sign the second.
    struct Case {
        std::string label, name;
        size_t labelBytes, nameBytes;
    } cases[] = {
        {std::string(600, 'a'), std::string(200, 'n'), 511, 123},
        {std::string(511, 'a'), std::string(123, 'n'), 511, 123},
        {std::string(10, 'a'), "", 10, 0},
        // 511 and 123 characters of three bytes each would overflow the slots: whole characters
        // that leave a zero byte (170 * 3 = 510, 42 * 3 = 126).
        {[&] { std::string s; for (int i = 0; i < 600; ++i) s += euro; return s; }(),
         [&] { std::string s; for (int i = 0; i < 200; ++i) s += euro; return s; }(), 510, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelBytes);
        CPadChannelEvent e;
        e.inputLabel(c.label);
        e.masterChannelIdentifier(c.name);
        std::vector<uint8_t> b = e.ToBytes();
        bool zero = false;
        std::string label = SlotText(b, 28, 512, zero);
        EXPECT_TRUE(zero);
        EXPECT_EQ(label.size(), c.labelBytes);
        // Compares the bytes too, since a cut inside a character or a changed text could still
        // have a plausible length.
        EXPECT_EQ(label, c.label.substr(0, c.labelBytes));
        std::string name = SlotText(b, 540, 128, zero);
        EXPECT_TRUE(zero);
        EXPECT_EQ(name.size(), c.nameBytes);
        EXPECT_EQ(name, c.name.substr(0, c.nameBytes));
    }
}

TEST(ControlPadPacket, ChannelIdsAreSignedBytesSignExtended) {
    struct Case {
        int id;
        bool valid;
        uint32_t stored;
    } cases[] = {{-1, true, 0xFFFFFFFFu}, {-128, true, 0xFFFFFF80u}, {127, true, 127u}, {0, true, 0u},
                 {128, false, 0u}, {-129, false, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TestApp app;
        // The id must fit a signed byte and is then widened to 32 bits with its sign: -128 becomes
        // 0xFFFFFF80. Outside -128 to 127 the packet is invalid, its stored id stays 0 and one
        // error is logged.
        KCCPPacket p(c.id, int(CCPMessageType::Value));
        EXPECT_EQ(p.Valid(), c.valid);
        EXPECT_EQ(p.channelEvent.channelIdentifier(), c.stored);
        EXPECT_EQ(app.ErrorCount(), c.valid ? 0 : 1);
        ByteSocket unconnected;
        if (!c.valid) {
            // An invalid packet must report that nothing was sent.
            EXPECT_FALSE(p.Communicate(unconnected));
        }
    }
}

// One connected socket to a loopback listener; the packets' bytes arrive there.
struct PadLink {
    TestApp app;
    LoopbackListener listener;
    ByteSocket socket;
    // The listener is declared before the socket and so exists by the time its port is asked for
    // here.
    PadLink() { EXPECT_TRUE(socket.Connect("127.0.0.1", listener.Port())); }
    std::vector<uint8_t> Close() {
        // Waits until the queued bytes have left before closing; otherwise the end of the last
        // record might be missing from what the listener received.
        EXPECT_TRUE(PollUntilSent(socket));
        socket.Close();
        return listener.Received();
    }
};

TEST(ControlPadPacket, TheSenderFillsByKindAndSendsAtMostOncePerInterval) {
    PadLink link;
    KCCPPacket p("pad", 3);
    p.type = int(CCPMessageType::RangeValue);
    p.valInt = 40;
    p.min = 0;
    p.max = 100;
    p.valString = "Flaps";
    EXPECT_TRUE(p.Communicate(link.socket));
    // The interval is measured on the app's clock, so running the app is what lets time pass for
    // the sender.
    link.app.RunFor(0.2);
    p.valInt = 41;
    EXPECT_FALSE(p.Communicate(link.socket)) << "0.2 s later, within the 0.5 s interval";
    // Lifts the interval check for the next send alone; it is switched back on below so that the
    // later sends meet the normal rule.
    p.disableSendRateCheck = true;
    p.type = int(CCPMessageType::Value);
    EXPECT_TRUE(p.Communicate(link.socket)) << "the override sends at once";
    p.disableSendRateCheck = false;
    // 0.6 s after the last send the interval of 0.5 s is over, so the refusal below is due to the
    // missing maximum and not to the rate.
    link.app.RunFor(0.6);
    p.type = int(CCPMessageType::RangeValue);
    p.max = 0;
    EXPECT_FALSE(p.Communicate(link.socket)) << "a range without a maximum is never sent";
    EXPECT_EQ(p.channelEvent.inputMax(), 100u) << "and changes nothing";
    p.type = int(CCPMessageType::String);
    p.valString = "Gear";
    // Goes out although no time has passed since the refused range: a refusal does not start a new
    // interval.
    EXPECT_TRUE(p.Communicate(link.socket));

    std::vector<uint8_t> got = link.Close();
    // Five calls, of which two were refused, leave three whole records; a partly written one would
    // upset this size.
    ASSERT_EQ(got.size(), 3u * 668u);
    bool zero = false;
    // First: the range; second: the value only, the range's label and bounds kept.
    std::vector<uint8_t> first(got.begin(), got.begin() + 668), second(got.begin() + 668, got.begin() + 1336),
        third(got.begin() + 1336, got.end());
    EXPECT_EQ(U32At(first, 12), 3u);
    EXPECT_EQ(U32At(first, 24), 40u);
    EXPECT_EQ(U32At(first, 20), 100u);
    EXPECT_EQ(SlotText(first, 28, 512, zero), "Flaps");
    EXPECT_EQ(SlotText(first, 540, 128, zero), "pad");
    EXPECT_EQ(U32At(second, 24), 41u);
    EXPECT_EQ(SlotText(second, 28, 512, zero), "Flaps");
    // The event is reused between sends: a text send replaces the label and leaves the value 41 in
    // place.
    EXPECT_EQ(U32At(third, 24), 41u);
    EXPECT_EQ(SlotText(third, 28, 512, zero), "Gear");
    // The packet keeps the bytes of its latest send, here the third record.
    EXPECT_EQ(p.bytes, third);
}

TEST(ControlPadPacket, WithDebugEachValueAndLabelSendIsLogged) {
    PadLink link;
    KCCPPacket p(-1, int(CCPMessageType::Value));
    p.debug = true;
    // Both sends happen without the clock moving, so the second would be held back by the interval
    // if the check stayed on.
    p.disableSendRateCheck = true;
    p.valInt = 7;
    EXPECT_TRUE(p.Communicate(link.socket));
    p.type = int(CCPMessageType::String);
    p.valString = "Aux";
    EXPECT_TRUE(p.Communicate(link.socket));
    EXPECT_TRUE(link.app.HasLog("KCCPPackt  Communicating on ch : -1 val = 7"));
    // For a text send the line shows the label in the place of the number.
    EXPECT_TRUE(link.app.HasLog("KCCPPackt  Communicating on ch : -1 val = Aux"));
    link.Close();
}

}  // namespace
}  // namespace pw
