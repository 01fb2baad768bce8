/*
 * Composes two looping tunes and two short intros from note tables and drum patterns. Positions
 * are counted in bars and beats, turned into seconds through the length of a beat, and handed to
 * small instrument helpers or straight to the synthesiser voices. The loops rely on a buffer
 * exactly as long as their bars, so that tails ringing past the end wrap onto the start.
 */
#include <cmath>

#include "Sounds.hpp"

namespace synth {

namespace {

// One melody note: its start in beats from the beginning of the phrase, its MIDI number, and its
// length in beats.
struct Step {
    double beat;
    double note;
    double beats;
};

// The decay is tied to the length, so long and short notes share one shape, falling to about a
// quarter of full level by the end before the release cuts in.
void bass(Buffer& b, double start, double seconds, double note, double amp) {
    const Envelope env{0.005, 0.05, seconds * 0.7};
    tone(b, {.start = start,
             .duration = seconds,
             .freq = midi(note),
             .wave = Wave::Triangle,
             .amp = amp,
             .env = env});
    // An octave below, for body.
    tone(b, {.start = start,
             .duration = seconds,
             .freq = midi(note - 12),
             .wave = Wave::Sine,
             .amp = amp * 0.5,
             .env = env});
}

void pluck(Buffer& b, double start, double seconds, double note, double amp) {
    fm(b, start, seconds, midi(note), 1, 1.8, amp, seconds * 0.45);
}

void lead(Buffer& b, double start, double seconds, double note, double amp) {
    tone(b, {.start = start,
             .duration = seconds,
             .freq = midi(note),
             .wave = Wave::Square,
             .amp = amp,
             .env = {0.005, 0.04, seconds * 0.9}});
}

// Sneaky night-time walk: a walking bass, brushed drums and a pizzicato tune in D minor.
void menuLoop(Buffer& b) {
    // At 96 beats a minute a beat lasts 0.625 s, so the 12 bars below take 30 s, the length given
    // in music().
    const double beat = 60.0 / 96;
    const std::vector<std::vector<double>> walks = {
        {38, 41, 45, 41}, {38, 41, 45, 46}, {34, 38, 41, 38}, {33, 37, 40, 43}};
    for (int bar = 0; bar < 12; ++bar) {
        const double t0 = bar * 4 * beat;
        for (int i = 0; i < 4; ++i)
            bass(b, t0 + i * beat, beat * 0.9,
                 walks[static_cast<std::size_t>(bar % 4)][static_cast<std::size_t>(i)], 0.5);
        for (int i = 0; i < 4; ++i) {
            // The off-beat hat falls 62% of the way through the beat instead of halfway, which
            // gives the shuffle.
            const double swing = beat * 0.62;
            // The seeds run from bar * 8 to bar * 8 + 7 across the bar, so no two hats share the
            // same noise; the snares start at 100 to stay clear of them.
            hat(b, t0 + i * beat, 0.12, static_cast<std::uint32_t>(bar * 8 + i));
            hat(b, t0 + i * beat + swing, 0.08, static_cast<std::uint32_t>(bar * 8 + i + 4));
        }
        snare(b, t0 + beat, 0.14, static_cast<std::uint32_t>(bar + 100));
        snare(b, t0 + 3 * beat, 0.14, static_cast<std::uint32_t>(bar + 200));
        kick(b, t0, 0.35);
    }
    const std::vector<Step> phrase = {
        {0, 62, 0.5},   {1, 65, 0.5},  {2, 69, 0.5},    {2.5, 68, 0.5}, {3, 69, 1},
        {5.5, 62, 0.5}, {6, 65, 0.5},  {6.5, 69, 0.5},  {7, 72, 1},     {8, 70, 0.5},
        {8.5, 69, 0.5}, {9, 67, 0.5},  {9.5, 65, 0.5},  {10, 67, 1},    {12, 64, 0.5},
        {13, 61, 0.5},  {14, 64, 0.5}, {14.5, 67, 0.5}, {15, 69, 1}};
    // The phrase spans 16 beats, or four bars, so three rounds fill the loop, the middle one an
    // octave higher. Notes ring 1.4 times their written length: the final one passes the loop's
    // end by 0.4 beat, 0.25 s, and wraps round to the start.
    for (int round = 0; round < 3; ++round) {
        const double offset = round * 16 * beat;
        const double lift = round == 1 ? 12 : 0;
        for (const Step& s : phrase)
            pluck(b, offset + s.beat * beat, s.beats * beat * 1.4, s.note + lift, 0.32);
    }
}

// Chase: driving eighth-note bass, four-on-the-floor and a staccato riff in E minor.
void gameLoop(Buffer& b) {
    const double beat = 60.0 / 132;
    const double roots[] = {40, 40, 36, 38};
    const std::vector<std::vector<double>> riffs = {{64, 67, 69, 71, 74, 71, 69, 67},
                                                    {64, 67, 69, 71, 69, 67, 64, 62},
                                                    {72, 71, 67, 64, 67, 71, 72, 74},
                                                    {74, 72, 71, 69, 66, 67, 69, 71}};
    for (int bar = 0; bar < 16; ++bar) {
        const double t0 = bar * 4 * beat;
        const double root = roots[bar % 4];
        for (int i = 0; i < 8; ++i) {
            // The last two eighths step up to the fifth and the octave: a root of 40 ends the bar
            // on 47 and 52.
            const double n = (i == 6) ? root + 7 : (i == 7 ? root + 12 : root);
            bass(b, t0 + i * beat / 2, beat * 0.45, n, 0.42);
            hat(b, t0 + i * beat / 2, i % 2 == 0 ? 0.14 : 0.09,
                static_cast<std::uint32_t>(bar * 16 + i));
        }
        for (int i = 0; i < 4; ++i) kick(b, t0 + i * beat, 0.5);
        snare(b, t0 + beat, 0.3, static_cast<std::uint32_t>(bar + 300));
        snare(b, t0 + 3 * beat, 0.3, static_cast<std::uint32_t>(bar + 400));
        // The riff builds up in stages: silent in bars 0 to 3, every other note in bars 4 to 7,
        // complete from bar 8, and an octave higher from bar 12.
        if (bar >= 4) {
            const auto& riff = riffs[static_cast<std::size_t>(bar % 4)];
            const double lift = bar >= 12 ? 12 : 0;
            for (int i = 0; i < 8; ++i) {
                if (bar < 8 && i % 2 == 1) continue;
                lead(b, t0 + i * beat / 2, beat * 0.35, riff[static_cast<std::size_t>(i)] + lift,
                     0.16);
            }
        }
        if (bar % 4 == 0) {
            // The chord is struck every fourth bar and drops four semitones on alternate strikes,
            // so bars 4 and 12 use 48, 51 and 55.
            for (double n : {52.0, 55.0, 59.0})
                pluck(b, t0, beat * 3.5, n + (bar % 8 == 4 ? -4 : 0), 0.12);
        }
    }
}

void menuIntro(Buffer& b) {
    const double notes[] = {62, 65, 69, 74};
    // Shortening each note by its own delay makes all four end together at 1.4 s.
    for (int i = 0; i < 4; ++i) fm(b, i * 0.11, 1.4 - i * 0.11, midi(notes[i]), 2, 1.4, 0.3, 0.35);
    // A shimmer of high noise over the chord.
    noise(b, {.start = 0.33,
              .duration = 1.1,
              .amp = 0.1,
              .env = {0.01, 0.5, 0.4},
              .lowCut = 6000,
              .seed = 77});
}

void gameIntro(Buffer& b) {
    // Two beeps, then "go" with a cymbal.
    for (double t : {0.0, 0.5}) {
        tone(b, {.start = t,
                 .duration = 0.2,
                 .freq = 440,
                 .wave = Wave::Square,
                 .amp = 0.35,
                 .env = {}});
    }
    tone(b, {.start = 1.0,
             .duration = 0.7,
             .freq = 880,
             .wave = Wave::Square,
             .amp = 0.35,
             .env = {0.005, 0.3, 0}});
    kick(b, 1.0, 0.7);
    noise(b, {.start = 1.0,
              .duration = 0.9,
              .amp = 0.2,
              .env = {0.002, 0.3, 0.3},
              .lowCut = 5000,
              .seed = 88});
}

}  // namespace

// Loop lengths are written as beats times 60 over tempo, 48 beats for 12 bars and 64 for 16.
// Change them together with the tempo or bar count in the loop functions, or the seam will gap or
// overlap.
std::vector<SoundDef> music() {
    return {{"bgmMenu.ogg", 48 * 60.0 / 96, true, menuLoop},
            {"bgmGame.ogg", 64 * 60.0 / 132, true, gameLoop},
            {"MenuIntro.mp3", 1.5, false, menuIntro},
            {"kIntroGame.ogg", 2.0, false, gameIntro}};
}

}  // namespace synth
