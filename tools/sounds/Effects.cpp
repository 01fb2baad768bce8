/*
 * Builds the game's short one-shot sounds by layering synthesiser voices into a Buffer. Small
 * helpers fill in Tone and Noise settings with quick attacks and short releases, and the recipe
 * functions place the results at chosen times in seconds. The table at the end pairs a file name
 * and a buffer length with a recipe, which the caller runs on a fresh buffer before levelling and
 * encoding it. Recipes only add to the buffer, so layers may overlap freely and their sum is
 * scaled afterwards.
 */
#include <cmath>

#include "Sounds.hpp"

namespace synth {

namespace {

// The release is capped at 40% of the note, so notes under 0.125 s keep some body before fading: a
// 0.03 s tick releases over 0.012 s, not 0.05 s. A decay of 0 holds the level steady between
// attack and release.
Tone note(double start, double duration, double freq, Wave wave, double amp, double decay = 0) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.freq = freq;
    t.wave = wave;
    t.amp = amp;
    t.env = {0.004, std::min(0.05, duration * 0.4), decay};
    return t;
}

// The target must be above zero, because tone() takes a freqEnd of 0 as no glide. The envelope has
// no decay, so callers wanting a dying sound set env.decay themselves.
Tone glide(double start, double duration, double from, double to, Wave wave, double amp) {
    Tone t = note(start, duration, from, wave, amp);
    t.freqEnd = to;
    return t;
}

// A cut of 0 leaves that side of the spectrum open. The same seed gives the same noise on each
// run, which keeps the rendered samples repeatable.
Noise burst(double start, double duration, double amp, double lowCut, double highCut,
            std::uint32_t seed, double decay = 0) {
    Noise n;
    n.start = start;
    n.duration = duration;
    n.amp = amp;
    n.lowCut = lowCut;
    n.highCut = highCut;
    n.seed = seed;
    n.env = {0.002, std::min(0.05, duration * 0.3), decay};
    return n;
}

void click(Buffer& b) {
    tone(b, glide(0, 0.05, 1500, 700, Wave::Sine, 0.7));
    noise(b, burst(0, 0.015, 0.25, 2000, 0, 3));
}

void coin(Buffer& b) {
    // The first ping ends at 0.1 s while the next two begin at 0.08 s, so the 20 ms overlap hides
    // the join.
    fm(b, 0, 0.1, midi(83), 2, 1.5, 0.5, 0.06);
    fm(b, 0.08, 0.45, midi(88), 2, 1.5, 0.55, 0.18);
    fm(b, 0.08, 0.45, midi(95), 3, 0.8, 0.15, 0.12);
}

void ticking(Buffer& b) {
    for (double t : {0.0, 0.5}) {
        noise(b, burst(t, 0.03, 0.6, 2500, 0, 5, 0.008));
        // The exact comparison with 0 works because the loop variable comes straight from the
        // literal 0.0. Both ticks use the same noise seed, so pitch alone tells them apart.
        tone(b, note(t, 0.03, t == 0 ? 3200 : 2600, Wave::Sine, 0.3, 0.008));
    }
}

void snip(Buffer& b, double at) {
    noise(b, burst(at, 0.05, 0.7, 3000, 0, 9, 0.012));
    // A ratio of 1.41 puts the sidebands off the harmonic series, which gives a metallic ring
    // rather than a clear note.
    fm(b, at, 0.25, 2400, 1.41, 2, 0.3, 0.05);
}

void slowDisarm(Buffer& b) {
    snip(b, 0);
    fm(b, 0.12, 0.5, midi(76), 2, 1, 0.4, 0.2);
    fm(b, 0.26, 0.55, midi(81), 2, 1, 0.4, 0.25);
}

void fastDisarm(Buffer& b) {
    snip(b, 0);
    tone(b, glide(0.03, 0.18, 700, 1800, Wave::Triangle, 0.35));
}

void explosion(Buffer& b) {
    noise(b, burst(0, 1.4, 1.0, 0, 900, 11, 0.35));
    noise(b, burst(0, 0.3, 0.6, 0, 4000, 12, 0.06));
    Tone thump = glide(0, 0.6, 90, 30, Wave::Sine, 0.9);
    // Without this the low thump would hold full level until its release in the last 50 ms.
    thump.env.decay = 0.25;
    tone(b, thump);
}

void alarmBell(Buffer& b) {
    Tone bell = note(0, 0.7, 1650, Wave::Square, 0.35);
    // With a depth of 0.9 the level swings between 1 and 0.1 of its value 24 times a second, which
    // sounds like a striking hammer.
    bell.tremoloRate = 24;
    bell.tremoloDepth = 0.9;
    tone(b, bell);
    fm(b, 0, 0.7, 1650, 1.5, 1.5, 0.2, 0.3);
}

void lifeUp(Buffer& b) {
    const double notes[] = {72, 76, 79, 84};
    // The comparison counts as 1 for the last note only, so it lasts 0.4 s instead of 0.2 s. It
    // starts at 0.24 s and ends at 0.64 s, just inside the 0.65 s buffer.
    for (int i = 0; i < 4; ++i)
        tone(b, note(i * 0.08, 0.2 + (i == 3) * 0.2, midi(notes[i]), Wave::Triangle, 0.5));
}

void scribble(Buffer& b) {
    for (int i = 0; i < 4; ++i) {
        // The low cut climbs through 1500, 1900, 2300 and 2700 Hz, and a new seed per stroke keeps
        // the strokes from being copies of one another.
        noise(b,
              burst(i * 0.11, 0.1, 0.5, 1500 + i * 400, 6000, static_cast<std::uint32_t>(20 + i)));
    }
    tone(b, glide(0.42, 0.12, 900, 1600, Wave::Sine, 0.25));
}

void caught1(Buffer& b) {
    Tone t = glide(0, 0.35, 400, 1300, Wave::Sine, 0.55);
    t.vibratoRate = 9;
    t.vibratoDepth = 0.02;
    tone(b, t);
    fm(b, 0.3, 0.3, midi(84), 2, 1, 0.3, 0.1);
}

void caught2(Buffer& b) {
    // Each glide starts at the pitch and time where the one before ended, so the three are heard
    // as one bending call.
    tone(b, glide(0, 0.15, 500, 900, Wave::Sine, 0.5));
    tone(b, glide(0.15, 0.1, 900, 600, Wave::Sine, 0.5));
    tone(b, glide(0.25, 0.2, 600, 1400, Wave::Sine, 0.5));
}

void caught3(Buffer& b) {
    Tone boing = glide(0, 0.5, 220, 330, Wave::Triangle, 0.6);
    boing.vibratoRate = 14;
    boing.vibratoDepth = 0.12;
    boing.env.decay = 0.25;
    tone(b, boing);
}

void policeWhistle(Buffer& b) {
    Tone t = note(0, 0.55, 2900, Wave::Sine, 0.5);
    t.vibratoRate = 32;
    t.vibratoDepth = 0.04;
    tone(b, t);
    noise(b, burst(0, 0.55, 0.06, 2000, 6000, 31));
}

void woof(Buffer& b) {
    for (double t : {0.0, 0.22}) {
        vowel(b, t, 0.14, 220, 140, 500, 1100, 0.7);
        noise(b, burst(t, 0.08, 0.2, 300, 2000, 41, 0.04));
    }
}

void honk(Buffer& b) {
    for (double t : {0.0, 0.2}) {
        Tone h = note(t, 0.15, 480, Wave::Square, 0.4);
        h.vibratoRate = 20;
        h.vibratoDepth = 0.03;
        tone(b, h);
    }
}

// The steady insect drone fills the whole requested length, so seconds should match the buffer
// length in the table.
void buzz(Buffer& b, double seconds, double from, double to, double amp) {
    Tone t = glide(0, seconds, from, to, Wave::Saw, amp);
    t.vibratoRate = 7;
    t.vibratoDepth = 0.04;
    t.tremoloRate = 28;
    t.tremoloDepth = 0.5;
    t.env = {0.15, 0.2, 0};
    tone(b, t);
    // Copied after all settings are made, so the overtone shares the wobble and envelope. Scaling
    // both ends by 2.01 keeps the glide parallel, and the slight detune beats against the second
    // harmonic: from 170 Hz, 341.7 against 340 Hz.
    Tone over = t;
    over.freq *= 2.01;
    over.freqEnd *= 2.01;
    over.amp *= 0.3;
    tone(b, over);
}

void swat(Buffer& b) {
    noise(b, burst(0, 0.08, 0.8, 200, 3000, 51, 0.02));
    tone(b, glide(0, 0.1, 180, 90, Wave::Sine, 0.6));
}

void zap(Buffer& b) {
    for (int i = 0; i < 9; ++i) {
        // The extra offset makes the crackle uneven: bursts start at 0, 0.103, 0.206 and 0.27 s,
        // and so on up to 0.746 s.
        noise(b, burst(i * 0.09 + (i % 3) * 0.013, 0.05, 0.6, 2500, 0,
                       static_cast<std::uint32_t>(60 + i), 0.015));
    }
    Tone hum = note(0, 1.0, 120, Wave::Saw, 0.25);
    hum.tremoloRate = 60;
    hum.tremoloDepth = 0.6;
    tone(b, hum);
    tone(b, glide(0.2, 0.8, 300, 80, Wave::Saw, 0.2));
}

void timeUp(Buffer& b) {
    for (int i = 0; i < 3; ++i) {
        tone(b, note(i * 0.24, 0.11, 880, Wave::Square, 0.35));
        tone(b, note(i * 0.24 + 0.12, 0.11, 660, Wave::Square, 0.35));
    }
    tone(b, glide(0.75, 0.5, 440, 330, Wave::Square, 0.35));
}

void sadTrombone(Buffer& b) {
    const double notes[] = {55, 54, 53};
    for (int i = 0; i < 3; ++i) {
        Tone t = note(i * 0.42, 0.4, midi(notes[i]), Wave::Saw, 0.4);
        t.env = {0.04, 0.08, 0};
        tone(b, t);
    }
    // Starts at 3 * 0.42 s, continuing the spacing of the loop above.
    Tone last = note(1.26, 0.85, midi(52), Wave::Saw, 0.4);
    last.vibratoRate = 6;
    last.vibratoDepth = 0.025;
    last.env = {0.04, 0.3, 0};
    tone(b, last);
}

void beep(Buffer& b) {
    tone(b, note(0, 0.12, 1046, Wave::Square, 0.35));
}

void fanfare(Buffer& b) {
    const double notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        fm(b, i * 0.13, 0.25, midi(notes[i]), 1, 1.2, 0.35, 0.12);
        tone(b, note(i * 0.13, 0.12, midi(notes[i]), Wave::Square, 0.18));
    }
    for (double n : {72.0, 76.0, 79.0, 84.0}) fm(b, 0.42, 1.1, midi(n), 1, 1, 0.25, 0.45);
    tone(b, note(0.42, 0.9, midi(84), Wave::Square, 0.15));
    noise(b, burst(0.42, 0.8, 0.12, 5000, 0, 71, 0.3));
}

}  // namespace

// The length must cover the last voice of the recipe, since a buffer that does not loop drops
// samples past its end. The extension matters too: the caller picks the encoder from it.
std::vector<SoundDef> effects() {
    return {
        {"buttonSound1.ogg", 0.08, false, click},
        {"kBuySound.ogg", 0.6, false, coin},
        {"kBombTickingSound.ogg", 1.0, false, ticking},
        {"KBombSlowDesarmSound.ogg", 0.85, false, slowDisarm},
        {"KBombFastDesarmSound.ogg", 0.3, false, fastDisarm},
        {"KBombExplosionSound.ogg", 1.5, false, explosion},
        {"kPowerupClockSound.ogg", 0.75, false, alarmBell},
        {"kPowerupLifeSound.ogg", 0.65, false, lifeUp},
        {"kPowerupPencilSound.ogg", 0.6, false, scribble},
        {"kPrisonerSound.ogg", 0.65, false, caught1},
        {"kPrisonerSound2.ogg", 0.5, false, caught2},
        {"kPrisonerSound3.ogg", 0.55, false, caught3},
        {"kNpcManholeSound.ogg", 0.45, false,
         [](Buffer& b) { vowel(b, 0, 0.4, 150, 110, 700, 1200, 0.8); }},
        {"kNpcCopSound.ogg", 0.6, false, policeWhistle},
        {"kNpcLadySound.ogg", 0.45, false,
         [](Buffer& b) { vowel(b, 0, 0.4, 900, 1250, 900, 2800, 0.7); }},
        {"kNpcAristocratSound.ogg", 0.65, false,
         [](Buffer& b) {
             vowel(b, 0, 0.22, 130, 115, 600, 1000, 0.8);
             vowel(b, 0.25, 0.35, 120, 90, 500, 900, 0.8);
         }},
        {"kNpcDoctorSound.ogg", 0.5, false,
         [](Buffer& b) { vowel(b, 0, 0.45, 260, 170, 750, 1300, 0.8); }},
        {"kNpcCatSound.ogg", 0.6, false,
         [](Buffer& b) {
             vowel(b, 0, 0.25, 600, 820, 900, 2000, 0.6);
             vowel(b, 0.22, 0.33, 820, 480, 700, 1600, 0.6);
         }},
        {"kNpcDogSound.ogg", 0.4, false, woof},
        {"kNpcMimicSound.ogg", 0.4, false, honk},
        {"kInsectFlyingSound.ogg", 2.0, false, [](Buffer& b) { buzz(b, 2.0, 170, 190, 0.4); }},
        {"kInsectHitSound.ogg", 0.12, false, swat},
        {"kInsectDyingSound.ogg", 1.0, false, [](Buffer& b) { buzz(b, 1.0, 220, 60, 0.45); }},
        {"kInsectDyingLightSound.ogg", 1.0, false, zap},
        {"kLoseTimeSound.ogg", 1.3, false, timeUp},
        {"kLoseLifeSound.ogg", 2.2, false, sadTrombone},
        {"kLowTimeSound.ogg", 0.15, false, beep},
        {"kNewHighscoreSound.ogg", 1.6, false, fanfare},
    };
}

}  // namespace synth
