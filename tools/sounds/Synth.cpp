/*
 * Generates sound sample by sample and mixes it into a Buffer. A voice converts its start and
 * length from seconds to sample positions, computes oscillator or noise values shaped by an
 * envelope, and adds them through Buffer::add, which handles the buffer's ends. Voices share no
 * state but the buffer, so they can be layered in any order. Buffer::finish comes last, since it
 * sets the level from the loudest sample of the whole mix.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Attack, release and decay are separate gains multiplied together, and a value of 0 switches that
// part off. The release counts back from the end: with a duration of 0.03 and a release of 0.012,
// the fade begins at 0.018 s.
double envelopeAt(const Envelope& e, double t, double duration) {
    double g = 1;
    if (e.attack > 0 && t < e.attack) g *= t / e.attack;
    if (e.release > 0 && t > duration - e.release) g *= std::max(0.0, (duration - t) / e.release);
    if (e.decay > 0) g *= std::exp(-t / e.decay);
    return g;
}

// Phase is measured in cycles, not radians, and only its fraction counts, so callers may let it
// grow without wrapping it.
double waveAt(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            return 4 * std::abs(p - 0.5) - 1;
        case Wave::Square:
            // Softened edges keep it from buzzing harshly.
            return std::tanh(4 * std::sin(kTwoPi * p)) * 0.8;
        case Wave::Saw:
            return (2 * p - 1) * 0.8;
    }
    return 0;
}

// A two-pole filter that carries its last two inputs and outputs between calls, so each voice
// needs its own, fed with samples in order. The band-pass has unit gain at its centre, and a
// higher q narrows the band.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad bandpass(double freq, double q) {
        const double w = kTwoPi * freq / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = alpha / a0;
        f.b1 = 0;
        f.b2 = -alpha / a0;
        f.a1 = -2 * std::cos(w) / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must move first, or x1 and y1 would be overwritten before being saved.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct Random {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they repeat quickly in this kind of generator. The
        // remaining 24 bits divided by 2^23, minus 1, give a value from -1 up to but not including
        // 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

long index(double seconds) {
    return std::lround(seconds * kRate);
}

}  // namespace

double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Buffer::Buffer(double seconds, bool looping)
    : samples_(static_cast<std::size_t>(index(seconds)), 0.0f), looping_(looping) {}

void Buffer::add(long i, double value) {
    const long n = length();
    if (looping_) {
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: with n = 10, -3 becomes 7. A looping buffer must hold at least one sample.
        i = ((i % n) + n) % n;
    } else if (i < 0 || i >= n) {
        return;
    }
    samples_[static_cast<std::size_t>(i)] += static_cast<float>(value);
}

void Buffer::finish(double peak) {
    double top = 0;
    for (float s : samples_) top = std::max(top, static_cast<double>(std::abs(s)));
    // A silent buffer stays silent, which also avoids dividing by zero below.
    if (top <= 0) return;
    // The loudest sample reaches tanh(1.4) and, after the division, lands exactly on peak. Quieter
    // ones are lifted: a sample at half the top level comes out at about 0.68 of peak.
    const double gain = 1.4 * peak / top;
    for (float& s : samples_) {
        s = static_cast<float>(peak * std::tanh(gain * static_cast<double>(s) / peak) /
                               std::tanh(1.4));
    }
}

void tone(Buffer& b, const Tone& t) {
    const long start = index(t.start);
    const long count = index(t.duration);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / kRate;
        double f = t.freq;
        // The glide moves by equal ratios, as pitch is heard: from 90 to 30 Hz the midpoint is
        // about 52 Hz, not 60. Both frequencies must be positive.
        if (t.freqEnd > 0) f = t.freq * std::pow(t.freqEnd / t.freq, time / t.duration);
        if (t.vibratoDepth > 0) f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoRate * time);
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // the frequency.
        phase += f / kRate;
        double v = waveAt(t.wave, phase) * t.amp * envelopeAt(t.env, time, t.duration);
        if (t.tremoloDepth > 0)
            v *= 1 - t.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * t.tremoloRate * time));
        b.add(start + i, v);
    }
}

void fm(Buffer& b, double start, double duration, double freq, double ratio, double modIndex,
        double amp, double decay) {
    const long s = index(start);
    const long count = index(duration);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Fades of 2 ms at the start and 20 ms at the end prevent clicks. The decay is a divisor
        // here and must be above zero.
        const double env =
            std::exp(-t / decay) * std::min(1.0, t / 0.002) * std::min(1.0, (duration - t) / 0.02);
        // The modulation dies faster than the loudness, so the sound starts bright and mellows as
        // it rings.
        const double mod =
            modIndex * std::exp(-t / (decay * 0.6)) * std::sin(kTwoPi * freq * ratio * t);
        b.add(s + i, amp * env * std::sin(kTwoPi * freq * t + mod));
    }
}

void noise(Buffer& b, const Noise& n) {
    const long s = index(n.start);
    const long count = index(n.duration);
    Random random{n.seed};
    double low = 0, high = 0, prev = 0;
    // An open high cut gives a factor of 1, which passes the noise unchanged; 900 Hz gives about
    // 0.12, so each sample moves only that far towards the new value.
    const double lowAlpha = n.highCut > 0 ? 1 - std::exp(-kTwoPi * n.highCut / kRate) : 1;
    const double highAlpha = n.lowCut > 0 ? std::exp(-kTwoPi * n.lowCut / kRate) : 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += lowAlpha * (random.next() - low);  // keeps what lies under highCut
        high = highAlpha * (high + low - prev);   // then removes what lies under lowCut
        prev = low;
        const double v = n.lowCut > 0 ? high : low;
        b.add(s + i, v * n.amp * envelopeAt(n.env, t, n.duration));
    }
}

void vowel(Buffer& b, double start, double duration, double f0, double f0End, double formant1,
           double formant2, double amp) {
    Biquad one = Biquad::bandpass(formant1, 5);
    Biquad two = Biquad::bandpass(formant2, 7);
    const long s = index(start);
    const long count = index(duration);
    double phase = 0;
    Envelope env{0.02, 0.06, 0};
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f =
            f0 * std::pow(f0End / f0, t / duration) * (1 + 0.02 * std::sin(kTwoPi * 5.5 * t));
        phase += f / kRate;
        const double src = waveAt(Wave::Saw, phase);
        // A little of the raw saw is kept beside the two resonances so that the pitch stays
        // audible between them.
        const double v = one.step(src) * 2.2 + two.step(src) * 1.4 + src * 0.08;
        b.add(s + i, v * amp * envelopeAt(env, t, duration));
    }
}

void kick(Buffer& b, double start, double amp) {
    tone(b, {.start = start,
             .duration = 0.22,
             .freq = 140,
             .freqEnd = 45,
             .amp = amp,
             .env = {0.002, 0.04, 0.08}});
}

// Callers pass a different seed per hit so that repeated drums do not sound like one stamped copy.
void snare(Buffer& b, double start, double amp, std::uint32_t seed) {
    noise(b, {.start = start,
              .duration = 0.18,
              .amp = amp,
              .env = {0.002, 0.03, 0.05},
              .lowCut = 900,
              .highCut = 7000,
              .seed = seed});
}

void hat(Buffer& b, double start, double amp, std::uint32_t seed) {
    noise(b, {.start = start,
              .duration = 0.05,
              .amp = amp,
              .env = {0.001, 0.02, 0.015},
              .lowCut = 6000,
              .seed = seed});
}

}  // namespace synth
