// AudioClip: a sound as PCM samples (16-bit integers or floats, interleaved by channel), read from
// WAV files or generated in code. WriteWav stores a clip as a 16-bit PCM WAV file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace pw {

class AudioClip final : public Asset {
public:
    enum class Format { Int16, Float32 };

    // A silent float clip of `samples` frames per channel; null with an error line for bad sizes
    // (channels 1-8, frequency 1-768000 Hz, samples >= 0).
    static std::unique_ptr<AudioClip> Create(std::string name, int samples, int channels, int frequency);
    // Parses a RIFF/WAVE image (PCM 8/16-bit, IEEE float 32-bit; mono, stereo and up to 8 channels).
    // Null, with the reason in `error`, for anything malformed. Logs nothing.
    static std::unique_ptr<AudioClip> FromWav(std::string name, const uint8_t* data, size_t size, std::string& error);
    // Reads and parses a WAV file; a missing or malformed file gives one error line naming it, and null.
    static std::unique_ptr<AudioClip> LoadWavFile(const std::string& path, std::string name);

    int Samples() const { return samples_; }       // frames per channel
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }    // frames per second
    float Length() const { return frequency_ > 0 ? float(double(samples_) / frequency_) : 0.0f; }  // seconds
    Format DataFormat() const { return format_; }
    // The data in its stored form (only the one of DataFormat() is filled), interleaved.
    const std::vector<int16_t>& Pcm16() const { return pcm16_; }
    const std::vector<float>& PcmFloat() const { return pcmFloat_; }

    // One sample in [-1, 1]; 0 outside the clip.
    float SampleAt(int frame, int channel) const;
    // Copies out.size() interleaved values from frame `offsetSamples` on, as floats in [-1, 1]; the
    // part past the end reads 0. False (with an error line) for a negative offset.
    bool GetData(std::vector<float>& out, int offsetSamples) const;
    // Writes interleaved floats from frame `offsetSamples` on (clamped to [-1, 1]); what falls past
    // the end is dropped. False (with an error line) for a negative offset.
    bool SetData(const std::vector<float>& data, int offsetSamples);

private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    Format format_ = Format::Float32;
    std::vector<int16_t> pcm16_;
    std::vector<float> pcmFloat_;
};

// Writes the clip as a 16-bit PCM WAV file (float data is clamped and rounded). False with an error
// line when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip);
// The same image in memory.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace pw
