// One channel event of the external control-pad protocol: a named input channel (an id, a
// minimum, a maximum, a value and a label) as a fixed 668-byte little-endian record.
//
// The label keeps at most 511 characters and the master channel identifier at most 123; a text
// whose UTF-8 form would still not leave a zero byte in its slot (512 and 128 bytes) is cut at
// the last whole character that does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw {

enum FCPadEventType : uint32_t {
    kFCPadEventNone = 0,
    kFCPadEventConnectionRequest = 1,
    kFCPadEventConnectionResponseAccept = 2,
    kFCPadEventConnectionResponseRefuse = 3,
    kFCPadEventApplicationSwitch = 4,
    kFCPadEventKeyDown = 5,
    kFCPadEventKeyUp = 6,
    kFCPadChannelEvent = 7,
};

struct FCPadChannelInput {
    uint32_t min = 0;
    uint32_t max = 0;
    uint32_t value = 0;
    std::string lable;
};

struct FCPadChannelData {
    uint32_t identifier = 0;
    FCPadChannelInput input;
    std::string name;   // the master channel identifier
};

struct FCPadChannelPacket {
    uint32_t size = 668;
    uint32_t type = kFCPadChannelEvent;
    uint32_t dataSize = 656;   // the record after the 12-byte header
    FCPadChannelData data;
};

class CPadChannelEvent {
public:
    static constexpr size_t kRecordBytes = 668;
    static constexpr size_t kLabelOffset = 28, kLabelBytes = 512, kLabelChars = 511;
    static constexpr size_t kNameOffset = 540, kNameBytes = 128, kNameChars = 123;

    FCPadChannelPacket packet;

    const std::string& masterChannelIdentifier() const { return packet.data.name; }
    void masterChannelIdentifier(const std::string& id);
    uint32_t channelIdentifier() const { return packet.data.identifier; }
    void channelIdentifier(uint32_t id) { packet.data.identifier = id; }
    uint32_t inputMin() const { return packet.data.input.min; }
    void inputMin(uint32_t v) { packet.data.input.min = v; }
    uint32_t inputMax() const { return packet.data.input.max; }
    void inputMax(uint32_t v) { packet.data.input.max = v; }
    uint32_t inputValue() const { return packet.data.input.value; }
    void inputValue(uint32_t v) { packet.data.input.value = v; }
    const std::string& inputLabel() const { return packet.data.input.lable; }
    void inputLabel(const std::string& label);

    std::vector<uint8_t> ToBytes() const;
    std::string ToString() const;
};

// The first `maxChars` characters of UTF-8 text, cut further at a character boundary to at most
// `maxBytes` bytes.
std::string CutUtf8(const std::string& text, size_t maxChars, size_t maxBytes);

}  // namespace pw
