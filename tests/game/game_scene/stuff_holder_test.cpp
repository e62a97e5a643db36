// The sound bank's placeholder sounds are short tones made here. With PROPWASH_WRITE_SOUNDS=1 the test
// (re)writes them into content/Resources/SoundFx; otherwise it checks the shipped files are the
// tones this generator makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "support/test_app.h"

namespace pw {
namespace {

struct Tone { const char* name; float hz; float seconds; };
constexpr Tone kTones[] = {{"beep", 880, 0.12f}, {"start", 660, 0.3f}, {"hit", 180, 0.15f}};

std::vector<uint8_t> MakeTone(const Tone& t) {
    const int rate = 8000;
    int samples = int(t.seconds * rate);
    auto clip = AudioClip::Create(t.name, samples, 1, rate);
    std::vector<float> data(static_cast<size_t>(samples), 0.0f);
    for (int i = 0; i < samples; ++i) {
        float fade = std::min(1.0f, float(samples - i) / (0.02f * rate));  // no click at the end
        data[size_t(i)] = 0.5f * fade * std::sin(2.0f * 3.14159265f * t.hz * float(i) / rate);
    }
    clip->SetData(data, 0);
    return EncodeWav(*clip);
}

TEST(Stuff_holder, ShippedTonesAreTheGeneratedOnes) {
    const char* write = std::getenv("PROPWASH_WRITE_SOUNDS");
    for (const Tone& t : kTones) {
        SCOPED_TRACE(t.name);
        std::string path = ContentDir() + "/Resources/SoundFx/" + t.name + ".wav";
        std::vector<uint8_t> bytes = MakeTone(t);
        EXPECT_LT(bytes.size(), 6000u);  // a few KB each
        if (write && *write == '1') {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        std::ifstream f(path, std::ios::binary);
        std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(shipped, bytes);
    }
}

}  // namespace
}  // namespace pw
