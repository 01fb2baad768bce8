#pragma once

#include <cstdint>
#include <vector>

// A small synthesiser: voices are added into a mono buffer of floats at 44.1 kHz. A looping buffer
// wraps whatever rings past its end round to its start, so music loops without a seam.
namespace synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

class Buffer {
public:
    Buffer(double seconds, bool looping);

    void add(long index, double value);
    [[nodiscard]] long length() const { return static_cast<long>(samples_.size()); }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    // Scales to the given peak and rounds the edges with a gentle saturation.
    void finish(double peak);

private:
    std::vector<float> samples_;
    bool looping_;
};

struct Envelope {
    double attack = 0.005;
    double release = 0.05;  // at the end of the note
    double decay = 0;       // > 0: exponential decay time constant from the start
};

struct Tone {
    double start = 0;  // seconds
    double duration = 0.2;
    double freq = 440;
    double freqEnd = 0;  // 0: no glide; else an exponential glide to it
    Wave wave = Wave::Sine;
    double amp = 0.5;
    Envelope env;
    double vibratoRate = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    double tremoloRate = 0;
    double tremoloDepth = 0;  // 0..1
};

void tone(Buffer& b, const Tone& t);

// Two-operator FM: bells, keys and metallic pings.
void fm(Buffer& b, double start, double duration, double freq, double ratio, double index,
        double amp, double decay);

// Filtered noise; lowCut/highCut in Hz (0 = open).
struct Noise {
    double start = 0;
    double duration = 0.1;
    double amp = 0.3;
    Envelope env;
    double lowCut = 0;
    double highCut = 0;
    std::uint32_t seed = 1;
};
void noise(Buffer& b, const Noise& n);

// A voice-like sound: a saw through two resonant formant filters, with a pitch path.
void vowel(Buffer& b, double start, double duration, double f0, double f0End, double formant1,
           double formant2, double amp);

// Drum kit pieces for the music.
void kick(Buffer& b, double start, double amp);
void snare(Buffer& b, double start, double amp, std::uint32_t seed);
void hat(Buffer& b, double start, double amp, std::uint32_t seed);

double midi(double note);  // MIDI note number to Hz

}  // namespace synth
