// Writes the game's sound clips as 44.1 kHz 16-bit mono WAV files, synthesized from tones,
// envelopes and filtered noise. Run at build time: soundgen OUTPUT_DIR.
//
// Loops ("win7_loop", "ambient01") are rendered circularly: a note's tail that runs past the end
// continues at the start, and every steady partial has a whole number of cycles over the loop,
// so the last sample leads smoothly into the first.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Small deterministic noise source, so every build writes the same files.
class Noise {
  public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

  private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Adds voice(t) for t in [0, length) at start; with wrap the part past the end continues at the
// beginning of the buffer.
void AddVoice(Buffer& out, double start, double length, bool wrap,
              const std::function<double(double)>& voice) {
    const int n = static_cast<int>(out.size());
    const int first = Samples(start);
    const int count = Samples(length);
    for (int i = 0; i < count; ++i) {
        int idx = first + i;
        if (idx >= n) {
            if (!wrap) break;
            idx %= n;
        }
        out[idx] += voice(static_cast<double>(i) / kRate);
    }
}

double Attack(double t, double seconds) {
    return t >= seconds ? 1.0 : t / seconds;
}

// A struck metal chime: mostly harmonic partials with one slightly inharmonic, higher partials
// dying faster, a short soft attack and a little detuned shimmer.
void AddChime(Buffer& out, double start, double freq, double amp, double decay, bool wrap = false) {
    struct Partial {
        double ratio, gain;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0}, {2.0, 0.42}, {3.0, 0.16}, {4.16, 0.10}, {5.43, 0.05}};
    const double length = std::min(decay * 7.0, 3.0);
    AddVoice(out, start, length, wrap, [=](double t) {
        double s = 0.0;
        int k = 0;
        for (const Partial& p : kPartials) {
            const double f = freq * p.ratio;
            if (f > kRate * 0.45) break;
            const double d = decay / (1.0 + 0.7 * k);
            s += p.gain * std::exp(-t / d) * std::sin(kTwoPi * f * t);
            ++k;
        }
        s += 0.25 * std::exp(-t / decay) * std::sin(kTwoPi * freq * 1.004 * t + 0.7);
        // Fade the last tenth so the tail ends at zero.
        const double tail = std::clamp((length - t) / (length * 0.1), 0.0, 1.0);
        return amp * Attack(t, 0.0015) * tail * s;
    });
}

// A soft brass-like chord tone: a band-limited sawtooth with vibrato and a slow swell.
void AddBrass(Buffer& out, double start, double freq, double amp, double length) {
    AddVoice(out, start, length, false, [=](double t) {
        const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25);
        double s = 0.0;
        for (int h = 1; h <= 8; ++h) {
            if (freq * h > kRate * 0.45) break;
            s += std::sin(kTwoPi * freq * h * vib * t) / (h * h * 0.6 + 0.4);
        }
        const double env = Attack(t, 0.04) * std::clamp((length - t) / 0.25, 0.0, 1.0);
        return amp * env * s;
    });
}

// Scales the buffer so its peak is at the given level.
void Normalize(Buffer& b, double peak) {
    double m = 0.0;
    for (double v : b) m = std::max(m, std::abs(v));
    if (m <= 0.0) return;
    for (double& v : b) v *= peak / m;
}

// Fades the last seconds of a one-shot clip to silence, so it never ends on a click.
void FadeOut(Buffer& b, double seconds) {
    const int n = static_cast<int>(b.size());
    const int f = std::min(n, Samples(seconds));
    for (int i = 0; i < f; ++i) b[n - 1 - i] *= static_cast<double>(i) / f;
}

// A two-pole resonant band-pass (state-variable filter) with a moving centre.
class BandPass {
  public:
    double Process(double in, double centre, double q) {
        const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
        low_ += f * band_;
        const double high = in - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

  private:
    double low_ = 0.0;
    double band_ = 0.0;
};

// --- The clips -------------------------------------------------------------------------------

// Button: a short bright tick followed by a soft falling blip.
Buffer Button() {
    Buffer b(Samples(0.085));
    Noise noise;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double click = 0.5 * noise.Next() * std::exp(-t / 0.0015);
        // Pitch falls from 1750 Hz to 1250 Hz; the phase is the integral of that curve.
        const double phase = kTwoPi * (1250.0 * t + 500.0 * 0.01 * (1.0 - std::exp(-t / 0.01)));
        const double blip = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * std::exp(-t / 0.018);
        const double thump = 0.5 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.012);
        b[i] = Attack(t, 0.0004) * (click + blip + thump);
    }
    FadeOut(b, 0.01);
    Normalize(b, 0.55);
    return b;
}

// Card: the flick of a card over felt, a swept band of noise and a soft tap.
Buffer Card() {
    Buffer b(Samples(0.12));
    Noise noise;
    BandPass bp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double centre = 1800.0 + 4200.0 * std::exp(-t / 0.03);
        const double swish = bp.Process(noise.Next(), centre, 1.4);
        const double env = Attack(t, 0.004) * std::exp(-t / 0.028);
        const double tap = 0.35 * std::sin(kTwoPi * 240.0 * t) * std::exp(-t / 0.01);
        b[i] = env * swish + Attack(t, 0.001) * tap;
    }
    FadeOut(b, 0.02);
    Normalize(b, 0.6);
    return b;
}

// A single coin-up ding for each bet step.
Buffer BetStep() {
    Buffer b(Samples(0.26));
    AddChime(b, 0.0, Midi(88), 1.0, 0.07);
    AddChime(b, 0.0, Midi(95), 0.35, 0.05);
    FadeOut(b, 0.03);
    Normalize(b, 0.6);
    return b;
}

// The last bet step: a bright two-note ring.
Buffer BetMax() {
    Buffer b(Samples(0.62));
    AddChime(b, 0.0, Midi(91), 1.0, 0.13);
    AddChime(b, 0.045, Midi(96), 0.9, 0.16);
    AddChime(b, 0.045, Midi(100), 0.35, 0.12);
    FadeOut(b, 0.05);
    Normalize(b, 0.7);
    return b;
}

// An ordinary win: a quick rising arpeggio ending on a ringing octave.
Buffer Win3() {
    Buffer b(Samples(0.85));
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) AddChime(b, 0.065 * i, Midi(notes[i]), 1.0, i == 3 ? 0.16 : 0.08);
    AddChime(b, 0.195, Midi(91), 0.4, 0.15);
    FadeOut(b, 0.06);
    Normalize(b, 0.75);
    return b;
}

// A pat hand after the deal: a longer arpeggio and a shimmering chord.
Buffer Win5() {
    Buffer b(Samples(1.25));
    const double notes[] = {79, 84, 88, 91, 96, 100};
    for (int i = 0; i < 6; ++i) AddChime(b, 0.055 * i, Midi(notes[i]), 1.0, 0.08);
    const double chord[] = {96, 100, 103};
    for (int r = 0; r < 4; ++r)
        for (double n : chord) AddChime(b, 0.33 + 0.12 * r, Midi(n), 0.55 - 0.1 * r, 0.14);
    FadeOut(b, 0.1);
    Normalize(b, 0.8);
    return b;
}

// A big win: two octaves of coin chimes running up, then a sparkling trill over a chord.
Buffer Win7() {
    Buffer b(Samples(2.1));
    const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 13; ++i) AddChime(b, 0.042 * i, Midi(scale[i]), 0.9, 0.07);
    const double t0 = 0.042 * 13;
    for (int i = 0; i < 12; ++i)
        AddChime(b, t0 + 0.055 * i, Midi(i % 2 == 0 ? 103 : 108), 0.6, 0.06);
    for (double n : {84.0, 88.0, 91.0, 96.0}) AddChime(b, t0, Midi(n), 0.7, 0.35);
    AddBrass(b, t0, Midi(60), 0.25, 1.3);
    AddBrass(b, t0, Midi(67), 0.18, 1.3);
    FadeOut(b, 0.2);
    Normalize(b, 0.85);
    return b;
}

// Counting the credits of a top win: a rolling pattern of coin chimes, 1.8 s, seamless.
Buffer Win7Loop() {
    Buffer b(Samples(1.8));
    const double pattern[] = {84, 88, 91, 96, 91,  88, 86, 89, 93, 98, 93, 89,
                              84, 88, 91, 96, 100, 96, 91, 88, 86, 91, 95, 98};
    const double step = 1.8 / 24.0;
    for (int i = 0; i < 24; ++i)
        AddChime(b, step * i, Midi(pattern[i]), i % 4 == 0 ? 1.0 : 0.7, 0.09, true);
    for (int i = 0; i < 4; ++i) AddChime(b, 0.45 * i, Midi(108), 0.3, 0.05, true);
    Normalize(b, 0.75);
    return b;
}

// Double-up won: a fanfare of rising chimes over a held brass chord.
Buffer Win8() {
    Buffer b(Samples(1.5));
    const double notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) AddChime(b, 0.08 * i, Midi(notes[i]), 0.9, 0.1);
    const double t0 = 0.32;
    for (double n : {60.0, 64.0, 67.0, 72.0}) AddBrass(b, t0, Midi(n), 0.22, 1.05);
    for (double n : {96.0, 100.0, 103.0}) AddChime(b, t0, Midi(n), 0.6, 0.3);
    for (int i = 0; i < 6; ++i) AddChime(b, t0 + 0.1 * i, Midi(108), 0.25, 0.05);
    FadeOut(b, 0.15);
    Normalize(b, 0.85);
    return b;
}

// Losing: a descending, slightly wobbling buzz.
Buffer Lose() {
    const double length = 0.75;
    Buffer b(Samples(length));
    double phase1 = 0.0, phase2 = 0.0, lp = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f =
            300.0 * std::pow(110.0 / 300.0, t / length) * (1.0 + 0.03 * std::sin(kTwoPi * 7.0 * t));
        phase1 += f / kRate;
        phase2 += f * 1.012 / kRate;
        phase1 -= std::floor(phase1);
        phase2 -= std::floor(phase2);
        const double saw = (2.0 * phase1 - 1.0) + 0.7 * (2.0 * phase2 - 1.0);
        lp += (saw - lp) * 0.18;  // one-pole low-pass keeps the buzz warm
        const double env = Attack(t, 0.012) * std::clamp((length - t) / 0.15, 0.0, 1.0);
        b[i] = env * lp;
    }
    Normalize(b, 0.6);
    return b;
}

// The ambient loop: a soft, slowly breathing minor-seventh pad over a low hum, 8 s. Every
// partial and every swell has a whole number of cycles in the loop.
Buffer Ambient() {
    const double length = 8.0;
    Buffer b(Samples(length));
    auto onGrid = [&](double hz) { return std::round(hz * length) / length; };
    struct Voice {
        double note, gain;
        int swell;
        double phase;
    };
    const Voice voices[] = {{45, 0.9, 1, 0.0},  {52, 0.6, 2, 1.3}, {57, 0.55, 1, 2.1},
                            {60, 0.45, 3, 0.4}, {64, 0.4, 2, 3.0}, {67, 0.3, 1, 4.2}};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (const Voice& v : voices) {
            const double f = onGrid(Midi(v.note));
            const double f2 = f + 1.0 / length;  // a slow beat against its twin
            const double swell = 0.65 + 0.35 * std::sin(kTwoPi * v.swell * t / length + v.phase);
            const double tone = std::sin(kTwoPi * f * t) + 0.8 * std::sin(kTwoPi * f2 * t + 1.0) +
                                0.2 * std::sin(kTwoPi * 2.0 * f * t) +
                                0.06 * std::sin(kTwoPi * 3.0 * f * t);
            s += v.gain * swell * tone;
        }
        s += 0.5 * std::sin(kTwoPi * onGrid(55.0) * t);
        b[i] = s;
    }
    Normalize(b, 0.3);
    return b;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) {
        const char c[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
        f.write(c, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char c[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        f.write(c, 2);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (double v : b) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Entry {
        const char* name;
        Buffer (*make)();
    };
    const Entry clips[] = {{"button2", Button}, {"card1", Card},         {"bet5_1", BetStep},
                           {"bet5_2", BetMax},  {"win3", Win3},          {"win5", Win5},
                           {"win7", Win7},      {"win7_loop", Win7Loop}, {"win8", Win8},
                           {"lose", Lose},      {"ambient01", Ambient}};
    for (const Entry& e : clips) {
        const auto path = dir / (std::string(e.name) + ".wav");
        if (!WriteWav(path, e.make())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
