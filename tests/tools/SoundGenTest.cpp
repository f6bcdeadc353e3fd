/*
 * Checks that each sound clip listed in kClips exists as a 16-bit mono PCM WAV at 44100 Hz, with a
 * length in its range and a sane level. ReadWav parses the file into a Wav or gives a reason,
 * which the test prints when it stops there. The parameterized test runs once per row of kClips,
 * so a new clip needs only a new row. After the shared checks, loops are tested at their seam and
 * one-shots at their two ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace vp {
namespace {

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Builds a little-endian number by starting at its last byte: 44 AC 00 00 gives 0xAC44, which is
// 44100. There is no bounds check, so at + bytes must not exceed d.size().
std::uint32_t Le(const std::vector<char>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

// Reads a PCM WAV by walking its chunks; false with a reason on anything malformed.
bool ReadWav(const std::string& path, Wav& w, std::string& why) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return why = "missing", false;
    const std::vector<char> d((std::istreambuf_iterator<char>(f)), {});
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
        std::memcmp(d.data() + 8, "WAVE", 4) != 0)
        return why = "not RIFF/WAVE", false;
    // The RIFF size leaves out the first 8 bytes of the file: a file of 88244 bytes must say
    // 88236.
    if (Le(d, 4, 4) + 8 != d.size()) return why = "RIFF size does not match the file", false;
    bool haveFmt = false;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::string id(d.data() + at, 4);
        const std::uint32_t size = Le(d, at + 4, 4);
        if (at + 8 + size > d.size()) return why = "chunk runs past the end", false;
        if (id == "fmt ") {
            if (Le(d, at + 8, 2) != 1) return why = "not PCM", false;
            w.channels = static_cast<int>(Le(d, at + 10, 2));
            w.rate = static_cast<int>(Le(d, at + 12, 4));
            w.bits = static_cast<int>(Le(d, at + 22, 2));
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) return why = "data before fmt", false;
            // Counts two bytes per sample before the bit depth has been checked; the test compares
            // bits with 16 afterwards.
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), d.data() + at + 8, w.samples.size() * 2);
            return true;
        }
        // Chunks are padded to an even length that their size field does not include: a chunk of
        // size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return why = "no data chunk", false;
}

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

constexpr ClipCase kClips[] = {
    {"button2", 0.03, 0.2, false}, {"card1", 0.05, 0.25, false},   {"bet5_1", 0.1, 0.4, false},
    {"bet5_2", 0.2, 1.0, false},   {"win3", 0.4, 1.5, false},      {"win5", 0.6, 2.0, false},
    {"win7", 1.0, 3.0, false},     {"win7_loop", 1.8, 1.8, true},  {"win8", 0.8, 2.5, false},
    {"lose", 0.4, 1.5, false},     {"ambient01", 4.0, 20.0, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClipCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoundClips, IsPcmOfTheRightLengthAndEndsCleanly) {
    const ClipCase& c = GetParam();
    Wav w;
    std::string why;
    ASSERT_TRUE(ReadWav(std::string(VPOKER_BINARY_ASSETS) + "/sounds/" + c.name + ".wav", w, why))
        << c.name << ": " << why;
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    // Fatal because the length below takes one sample per frame; a stereo clip would come out
    // twice as long.
    ASSERT_EQ(w.channels, 1);
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    // The millisecond of slack lets win7_loop, whose two limits are both 1.8 s, have 79336 to
    // 79424 samples.
    EXPECT_GE(seconds, c.minSeconds - 1e-3);
    EXPECT_LE(seconds, c.maxSeconds + 1e-3);

    const auto& s = w.samples;
    int peak = 0, maxStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (i > 0) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 32767 / 10) << "clip is nearly silent";
    EXPECT_LT(peak, 32767) << "clip clips";

    if (c.loop) {
        // The jump from the last sample back to the first is no larger than the signal's own
        // steps, and the loop is not hiding the seam behind a fade to silence.
        const int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, maxStep) << "audible seam";
        int edgePeak = 0;
        // A tenth of a second at 44100 Hz, looked at from both ends at once.
        const std::size_t edge = 4410;
        for (std::size_t i = 0; i < edge; ++i)
            edgePeak = std::max({edgePeak, std::abs(static_cast<int>(s[i])),
                                 std::abs(static_cast<int>(s[s.size() - 1 - i]))});
        EXPECT_GT(edgePeak, peak / 20) << "loop fades out at its ends";
    } else {
        // A one-shot starts and ends at (near) silence, so it never clicks.
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 64);
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 2048);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and no duplicates, which
// binds the names in kClips too.
INSTANTIATE_TEST_SUITE_P(All, SoundClips, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vp
