/*
 * Checks AudioClip: creating clips, reading and writing samples, and the WAV encoder and decoder.
 * ToneWav makes a valid file in memory; the decoder tests patch its bytes at fixed offsets and
 * pass the result to FromWav or, through a file in ClipApp's folder, to the resource loader. Those
 * offsets hold only while EncodeWav writes a 44-byte header: 12 bytes of RIFF header, a 24-byte
 * fmt chunk and 8 bytes of data chunk header.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/test_app.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// Makes the missing folders first, since opening a stream does not. Binary mode keeps bytes that
// look like line ends unchanged on Windows.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stores `v` low byte first, as WAV files do, over four bytes that must already exist: the vector
// is not grown.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A test app whose resources live in a fresh folder.
struct ClipApp {
    TestApp app;
    std::string root = TempDir();
    ClipApp() {
        app.GetResources().SetContentRoot(root);
    }
    // The file behind the resource name "SoundFx/<name>": the loader adds the Resources folder and
    // the extension.
    std::string SoundPath(const std::string& name) { return root + "/Resources/SoundFx/" + name + ".wav"; }
};

// 100 frames of 16-bit sound at 8000 Hz. With the header that makes 244 bytes in mono and 444 in
// stereo.
std::vector<uint8_t> ToneWav(int channels) {
    auto clip = AudioClip::Create("tone", 100, channels, 8000);
    std::vector<float> data(size_t(100 * channels));
    for (size_t i = 0; i < data.size(); ++i) data[i] = std::sin(float(i) * 0.3f) * 0.8f;
    clip->SetData(data, 0);
    return EncodeWav(*clip);
}

TEST(AudioClip, WavRoundTripKeepsSizesAndSamples) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        ClipApp t;
        auto clip = AudioClip::Create("tone", 441, channels, 44100);
        ASSERT_TRUE(clip);
        std::vector<float> data(size_t(441 * channels));
        // Samples are interleaved, so in stereo the odd indices are the second channel. Its lower
        // amplitude makes swapped channels show up.
        for (size_t i = 0; i < data.size(); ++i) data[i] = std::sin(float(i) * 0.05f) * (i % 2 ? 0.5f : 0.9f);
        // Full scale in both directions, where a conversion to 16 bits could overflow or wrap.
        data[3] = 1.0f;
        data[4] = -1.0f;
        ASSERT_TRUE(clip->SetData(data, 0));
        fs::create_directories(t.root + "/Resources/SoundFx");
        ASSERT_TRUE(WriteWav(t.SoundPath("tone"), *clip));

        auto* loaded = t.app.GetResources().Load<AudioClip>("SoundFx/tone");
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->name, "tone");
        EXPECT_EQ(loaded->Samples(), 441);
        EXPECT_EQ(loaded->Channels(), channels);
        EXPECT_EQ(loaded->Frequency(), 44100);
        // 441 frames at 44100 Hz last 0.01 s, whatever the number of channels.
        EXPECT_NEAR(loaded->Length(), 0.01f, 1e-6f);
        EXPECT_EQ(loaded->DataFormat(), AudioClip::Format::Int16);
        std::vector<float> back(data.size());
        ASSERT_TRUE(loaded->GetData(back, 0));
        // The tolerance is about two steps of a 16-bit sample, which leaves room for rounding on
        // the way out and back.
        for (size_t i = 0; i < data.size(); ++i) ASSERT_NEAR(back[i], data[i], 1.0 / 16000) << "sample " << i;
        EXPECT_EQ(t.app.GetResources().Load<AudioClip>("SoundFx/tone"), loaded) << "loaded once and cached";
        EXPECT_EQ(t.app.ErrorCount(), 0);
    }
}

TEST(AudioClip, ReadsEightBitPcmAsCentredSamples) {
    std::vector<uint8_t> wav = ToneWav(1);
    // Rewrite as 8-bit mono with three samples: 0, 128, 255.
    wav.resize(44 + 3);
    // The RIFF size counts everything after its own first 8 bytes: 47 - 8 = 39. All the size
    // fields have to agree with the shortened file, or it would be refused for the wrong reason.
    PutU32(wav, 4, 36 + 3);
    PutU32(wav, 28, 8000);     // byte rate
    PutU16(wav, 32, 1);        // block align
    PutU16(wav, 34, 8);        // bits
    PutU32(wav, 40, 3);        // data size
    wav[44] = 0;
    wav[45] = 128;
    wav[46] = 255;
    std::string error;
    auto clip = AudioClip::FromWav("eight", wav.data(), wav.size(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Samples(), 3);
    EXPECT_FLOAT_EQ(clip->SampleAt(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(clip->SampleAt(1, 0), 0.0f);
    // 8-bit samples are unsigned around 128, so the highest is 127/128, about 0.992, and not quite
    // 1.
    EXPECT_NEAR(clip->SampleAt(2, 0), 1.0f, 0.01f);
}

TEST(AudioClip, SkipsUnknownChunksAndOddPadding) {
    std::vector<uint8_t> wav = ToneWav(1);
    // Insert a 3-byte "LIST" chunk (padded to 4) between fmt and data.
    std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the fmt chunk ends. The new chunk states 3 bytes but takes up 4, so a
    // reader that skips only the stated size lands on the padding byte and misses the data chunk.
    wav.insert(wav.begin() + 36, extra.begin(), extra.end());
    PutU32(wav, 4, uint32_t(wav.size() - 8));
    std::string error;
    auto clip = AudioClip::FromWav("x", wav.data(), wav.size(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Samples(), 100);
}

TEST(AudioClip, MalformedWavGivesOneErrorNamingTheFileAndNoClip) {
    // Each case spoils one thing in this valid stereo file. The offsets patched are 16 for the fmt
    // chunk's size, 20 the format code, 22 the channels, 24 the sample rate, 34 the bits per
    // sample and 40 the data size.
    const std::vector<uint8_t> good = ToneWav(2);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"short_header", [](auto& b) { b.resize(10); }},
        {"empty", [](auto& b) { b.clear(); }},
        {"wrong_riff", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }},
        {"not_wave", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); }},
        {"data_past_end", [](auto& b) { PutU32(b, 40, 1u << 30); }},
        {"data_truncated", [](auto& b) { b.resize(b.size() > 7 ? b.size() - 7 : 0); }},
        {"zero_channels", [](auto& b) { PutU16(b, 22, 0); }},
        {"zero_rate", [](auto& b) { PutU32(b, 24, 0); }},
        {"24_bit", [](auto& b) { PutU16(b, 34, 24); }},
        {"compressed", [](auto& b) { PutU16(b, 20, 2); }},
        {"fmt_too_short", [](auto& b) { PutU32(b, 16, 8); }},
        {"no_data_chunk", [](auto& b) { b.resize(36); }},
        {"no_fmt_chunk", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }},
    };
    ClipApp t;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        std::string path = t.SoundPath(c.name);
        WriteBytes(path, bytes);
        // The app is shared by all the cases, so errors are counted from here. Each case has its
        // own file name, so the search for the path finds only its own message.
        int errorsBefore = t.app.ErrorCount();
        EXPECT_EQ(t.app.GetResources().Load(std::string("SoundFx/") + c.name), nullptr);
        EXPECT_EQ(t.app.ErrorCount() - errorsBefore, 1);
        EXPECT_EQ(t.app.GetLog().Count(path, LogLevel::Error), 1);
    }
}

TEST(AudioClip, EveryTruncationOfAValidFileIsRejectedWithoutACrash) {
    const std::vector<uint8_t> good = ToneWav(2);
    // Covers cuts inside the header as well as inside the samples. At length 0 the vector's data()
    // may be null, so the decoder has to check the size before it reads.
    for (size_t len = 0; len < good.size(); ++len) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(len));
        std::string error;
        auto clip = AudioClip::FromWav("cut", cut.data(), cut.size(), error);
        ASSERT_FALSE(clip) << "length " << len;
        ASSERT_FALSE(error.empty()) << "length " << len;
    }
    // The uncut file must pass, which shows that the cuts alone caused the refusals.
    std::string error;
    EXPECT_TRUE(AudioClip::FromWav("whole", good.data(), good.size(), error)) << error;
}

// Unlike a damaged file, a name with no file behind it gives null without an error.
TEST(AudioClip, MissingFileIsNotAnAudioResourceAndLogsNoError) {
    ClipApp t;
    EXPECT_EQ(t.app.GetResources().Load("SoundFx/nothing"), nullptr);
    EXPECT_EQ(t.app.ErrorCount(), 0);
}

TEST(AudioClip, CreateRejectsBadSizesWithAnError) {
    // Zero samples make a valid, empty clip; a negative count, zero or nine channels and a zero
    // rate are refused.
    struct Case { int samples, channels, frequency; bool ok; } cases[] = {
        {100, 1, 44100, true}, {0, 2, 22050, true}, {-1, 1, 44100, false},
        {100, 0, 44100, false}, {100, 9, 44100, false}, {100, 1, 0, false},
    };
    TestApp app;
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.samples << " " << c.channels << " " << c.frequency);
        int before = app.ErrorCount();
        auto clip = AudioClip::Create("gen", c.samples, c.channels, c.frequency);
        EXPECT_EQ(bool(clip), c.ok);
        EXPECT_EQ(app.ErrorCount() - before, c.ok ? 0 : 1);
        if (clip) {
            // The buffer has its full size straight after Create, before any SetData: 100 for the
            // first case and 0 for the empty one.
            EXPECT_EQ(clip->PcmFloat().size(), size_t(c.samples * c.channels));
        }
    }
}

TEST(AudioClip, GetAndSetDataWorkFromAnOffsetAndClamp) {
    auto clip = AudioClip::Create("gen", 4, 1, 1000);
    ASSERT_TRUE(clip->SetData({0.5f, 2.0f, -3.0f}, 1));  // frames 1..3, clamped to [-1, 1]
    // Two entries longer than the clip and filled with 9, so the check below shows that GetData
    // writes zeros past the end instead of leaving the old values. Frame 0 was never set and reads
    // as 0.
    std::vector<float> out(6, 9.0f);
    ASSERT_TRUE(clip->GetData(out, 0));
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.5f, 1.0f, -1.0f, 0.0f, 0.0f}));
    // Starting at frame 3 of 4 leaves room for one value; the other two are dropped and the call
    // still succeeds.
    EXPECT_TRUE(clip->SetData({0.25f, 0.25f, 0.25f}, 3));  // only one fits
    EXPECT_FLOAT_EQ(clip->SampleAt(3, 0), 0.25f);
}

}  // namespace
}  // namespace pw
