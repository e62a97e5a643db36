/*
 * Converts between WAV bytes and AudioClip objects and gives indexed access to their samples.
 * LoadWavFile reads a whole file and passes it to FromWav, which reports through a string so that
 * the caller decides what to log; in the other direction EncodeWav builds the image that WriteWav
 * puts on disk. A clip fills either pcm16_ or pcmFloat_, as format_ says, and the code here tests
 * that format before it indexes one of them. Both vectors are interleaved, so the value of a frame
 * and channel sits at frame * channels + channel.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace pw {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 768000;

// Builds the value from single bytes, so it works at odd addresses and gives the little-endian
// reading on a host of either byte order.
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

void PutU16(uint8_t* at, uint16_t v) {
    at[0] = uint8_t(v & 0xff);
    at[1] = uint8_t(v >> 8);
}
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t((v >> (8 * i)) & 0xff);
}
void PutTag(uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }

int16_t FloatToPcm16(float v) {
    // NaN must go first: clamp would let it through, and lround has no defined result for it.
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1 inside the int16 range; -1 becomes -32767 and 0.5 (16383.5) rounds
    // away from zero to 16384.
    return int16_t(std::lround(v * 32767.0f));
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int samples, int channels, int frequency) {
    // Rejecting negative sizes here matters because the size_t product below would turn them into
    // huge allocations. Zero samples is allowed and gives a clip of length 0.
    if (samples < 0 || channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency) {
        Log::Error("AudioClip.Create: bad size for '" + name + "' (samples " + std::to_string(samples) +
                   ", channels " + std::to_string(channels) + ", frequency " + std::to_string(frequency) + ")");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->samples_ = samples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->format_ = Format::Float32;
    clip->pcmFloat_.assign(size_t(samples) * size_t(channels), 0.0f);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const uint8_t* data, size_t size, std::string& error) {
    // The tag, the size field and the form type take 12 bytes. The size field itself is not read:
    // the bounds below come from the real buffer size.
    if (size < 12) { error = "too short for a RIFF header (" + std::to_string(size) + " bytes)"; return nullptr; }
    if (std::memcmp(data, "RIFF", 4) != 0) { error = "not a RIFF file"; return nullptr; }
    if (std::memcmp(data + 8, "WAVE", 4) != 0) { error = "RIFF file is not WAVE"; return nullptr; }

    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* pcm = nullptr;
    uint32_t pcmSize = 0;
    size_t pos = 12;
    // Walks the chunk list; fewer than 8 bytes at the end cannot hold a chunk header and are
    // ignored.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        uint32_t chunkSize = ReadU32(chunk + 4);
        size_t bodyAt = pos + 8;
        // Compares with the bytes left instead of adding chunkSize to a position, which could
        // overflow. The loop condition ensures bodyAt <= size, so the subtraction cannot wrap.
        if (chunkSize > size - bodyAt) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' of " +
                    std::to_string(chunkSize) + " bytes runs past the end of the file";
            return nullptr;
        }
        // The first chunk of each kind wins; duplicates and unknown chunks are skipped. Nothing is
        // decoded until the loop ends, so 'data' may come before 'fmt '.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
            fmt = data + bodyAt;
            fmtSize = chunkSize;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !pcm) {
            pcm = data + bodyAt;
            pcmSize = chunkSize;
        }
        // For example, a 5-byte chunk at 12 has its body at 20 and the next header at 26, not 25.
        pos = bodyAt + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!fmt) { error = "no 'fmt ' chunk"; return nullptr; }
    if (!pcm) { error = "no 'data' chunk"; return nullptr; }
    if (fmtSize < 16) { error = "'fmt ' chunk too short (" + std::to_string(fmtSize) + " bytes)"; return nullptr; }

    uint16_t tag = ReadU16(fmt);
    int channels = ReadU16(fmt + 2);
    uint32_t rate = ReadU32(fmt + 4);
    int bits = ReadU16(fmt + 14);
    if (tag == 0xFFFE) {  // extensible: the real format is in the sub-format GUID's first two bytes
        // The 16-byte GUID starts at offset 24, hence 40 bytes.
        if (fmtSize < 40) { error = "extensible 'fmt ' chunk too short"; return nullptr; }
        tag = ReadU16(fmt + 24);
    }
    bool isFloat = tag == 3;
    if (tag != 1 && tag != 3) { error = "unsupported encoding " + std::to_string(tag) + " (PCM or float only)"; return nullptr; }
    if (channels < 1 || channels > kMaxChannels) { error = "bad channel count " + std::to_string(channels); return nullptr; }
    if (rate < 1 || rate > uint32_t(kMaxFrequency)) { error = "bad sample rate " + std::to_string(rate); return nullptr; }
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16)) {
        error = "unsupported sample size " + std::to_string(bits) + " bits";
        return nullptr;
    }

    // The channel and bit checks above make this at least 1, so the division cannot be by zero.
    // 16-bit stereo has 4-byte frames, so 10 data bytes give 2 frames.
    size_t frameBytes = size_t(channels) * size_t(bits / 8);
    size_t frames = pcmSize / frameBytes;  // a trailing partial frame is dropped
    // samples_ is an int, while a 32-bit data size can hold more 8-bit mono frames than that.
    if (frames > size_t(INT32_MAX)) { error = "too many samples"; return nullptr; }

    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->samples_ = int(frames);
    clip->channels_ = channels;
    clip->frequency_ = int(rate);
    size_t count = frames * size_t(channels);
    if (isFloat) {
        clip->format_ = Format::Float32;
        clip->pcmFloat_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // Reads the bits as an integer first and copies them into the float, which avoids an
            // unaligned or aliasing read.
            uint32_t u = ReadU32(pcm + 4 * i);
            float f;
            std::memcpy(&f, &u, 4);
            // Infinities and NaN become silence rather than full-scale values.
            clip->pcmFloat_[i] = std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
    } else {
        clip->format_ = Format::Int16;
        clip->pcm16_.resize(count);
        if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            for (size_t i = 0; i < count; ++i) clip->pcm16_[i] = int16_t((int(pcm[i]) - 128) * 256);
        } else {
            for (size_t i = 0; i < count; ++i) clip->pcm16_[i] = int16_t(ReadU16(pcm + 2 * i));
        }
    }
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip: cannot read " + path);
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = FromWav(std::move(name), bytes.data(), bytes.size(), error);
    if (!clip) Log::Error("AudioClip: " + path + ": " + error);
    return clip;
}

float AudioClip::SampleAt(int frame, int channel) const {
    if (frame < 0 || frame >= samples_ || channel < 0 || channel >= channels_) return 0.0f;
    size_t i = size_t(frame) * size_t(channels_) + size_t(channel);
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    return format_ == Format::Int16 ? float(pcm16_[i]) / 32768.0f : pcmFloat_[i];
}

bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
    if (offsetSamples < 0) {
        Log::Error("AudioClip.GetData: negative offset on '" + name + "'");
        return false;
    }
    // The offset counts frames but the vector counts single values: frame 10 of a stereo clip
    // starts at value 20. The caller chooses how much to read by sizing `out` beforehand.
    size_t start = size_t(offsetSamples) * size_t(channels_);
    size_t total = size_t(samples_) * size_t(channels_);
    for (size_t i = 0; i < out.size(); ++i) {
        size_t k = start + i;
        if (k >= total) out[i] = 0.0f;
        else out[i] = format_ == Format::Int16 ? float(pcm16_[k]) / 32768.0f : pcmFloat_[k];
    }
    return true;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (offsetSamples < 0) {
        Log::Error("AudioClip.SetData: negative offset on '" + name + "'");
        return false;
    }
    size_t start = size_t(offsetSamples) * size_t(channels_);
    size_t total = size_t(samples_) * size_t(channels_);
    for (size_t i = 0; i < data.size() && start + i < total; ++i) {
        // Sanitised before the format branch, so a float clip also stays within [-1, 1] and free
        // of NaN.
        float v = data[i] == data[i] ? std::clamp(data[i], -1.0f, 1.0f) : 0.0f;
        if (format_ == Format::Int16) pcm16_[start + i] = FloatToPcm16(v);
        else pcmFloat_[start + i] = v;
    }
    return true;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const int channels = clip.Channels();
    const uint32_t count = uint32_t(clip.Samples()) * uint32_t(channels);
    const uint32_t dataBytes = count * 2;
    // The header is 44 bytes: 12 for RIFF, 24 for 'fmt ' and 8 for the 'data' header. Samples take
    // two bytes each, so the data size is even and needs no padding.
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    uint8_t* h = out.data();
    PutTag(h + 0, "RIFF");
    // Counts what follows this field, so 44 - 8 plus the data: 100 mono samples give 200 data
    // bytes and 236 here.
    PutU32(h + 4, 36 + dataBytes);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, uint16_t(channels));
    PutU32(h + 24, uint32_t(clip.Frequency()));
    PutU32(h + 28, uint32_t(clip.Frequency()) * uint32_t(channels) * 2);
    PutU16(h + 32, uint16_t(channels * 2));
    PutU16(h + 34, 16);
    PutTag(h + 36, "data");
    PutU32(h + 40, dataBytes);
    for (uint32_t i = 0; i < count; ++i) {
        // Int16 samples are copied unchanged, so they survive a write and reload exactly; floats
        // are quantised.
        int16_t v = clip.DataFormat() == AudioClip::Format::Int16 ? clip.Pcm16()[i] : FloatToPcm16(clip.PcmFloat()[i]);
        PutU16(h + 44 + 2 * size_t(i), uint16_t(v));
    }
    return out;
}

bool WriteWav(const std::string& path, const AudioClip& clip) {
    std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open skips the write and ends in the same error branch as a write that fails.
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        Log::Error("WriteWav: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace pw
