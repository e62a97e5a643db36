/*
 * A channel event is packed into one flat record by ToBytes: seven 32-bit numbers, then two fixed
 * text slots. Text is shortened through CutUtf8 in the setters and again while packing, so an
 * overlong string cannot spill past its slot.
 */
#include "game/controls/c_pad_channel_event.h"

#include <cstring>

namespace pw {

namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Lowest byte first, whatever the host's byte order: 668 is written as 9C 02 00 00.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

std::string CutUtf8(const std::string& text, size_t maxChars, size_t maxBytes) {
    size_t end = 0, chars = 0;
    while (end < text.size()) {
        size_t next = end + 1;
        while (next < text.size() && Continuation(static_cast<unsigned char>(text[next]))) ++next;
        // A character is taken whole or not at all: "aé" with maxBytes 2 stops after "a", since é
        // would end at byte 3.
        if (chars == maxChars || next > maxBytes) break;
        end = next;
        ++chars;
    }
    return text.substr(0, end);
}

// One byte is held back for the closing zero, leaving 127: a name of two-byte characters is cut
// after 63 of them, well before the character limit.
void CPadChannelEvent::masterChannelIdentifier(const std::string& id) {
    packet.data.name = CutUtf8(id, kNameChars, kNameBytes - 1);
}

void CPadChannelEvent::inputLabel(const std::string& label) {
    packet.data.input.lable = CutUtf8(label, kLabelChars, kLabelBytes - 1);
}

std::vector<uint8_t> CPadChannelEvent::ToBytes() const {
    // Zero filling supplies the closing zero and padding after each text, as the copies below
    // write just the text bytes.
    std::vector<uint8_t> out(kRecordBytes, 0);
    PutU32(out, 0, packet.size);
    PutU32(out, 4, packet.type);
    PutU32(out, 8, packet.dataSize);
    PutU32(out, 12, packet.data.identifier);
    PutU32(out, 16, packet.data.input.min);
    PutU32(out, 20, packet.data.input.max);
    PutU32(out, 24, packet.data.input.value);
    // The texts are cut to their slots when set; the packet's fields can also be written directly.
    std::string label = CutUtf8(packet.data.input.lable, kLabelChars, kLabelBytes - 1);
    std::string name = CutUtf8(packet.data.name, kNameChars, kNameBytes - 1);
    std::memcpy(out.data() + kLabelOffset, label.data(), label.size());
    std::memcpy(out.data() + kNameOffset, name.data(), name.size());
    return out;
}

std::string CPadChannelEvent::ToString() const {
    return "CPadChannelEvent size " + std::to_string(packet.size) + " type " + std::to_string(packet.type) +
           " dataSize " + std::to_string(packet.dataSize) + " channel " + std::to_string(packet.data.identifier) +
           " min " + std::to_string(packet.data.input.min) + " max " + std::to_string(packet.data.input.max) +
           " value " + std::to_string(packet.data.input.value) + " label \"" + packet.data.input.lable +
           "\" name \"" + packet.data.name + "\"";
}

}  // namespace pw
