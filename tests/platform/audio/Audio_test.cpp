/*
 * Drives the audio service against a recording device, so tests can finish, refuse or inspect
 * playback without any sound. Calls go from the service to the device, whose log, gains and file
 * names are read back. Endings take the other way: they are queued and reach the fixture's list
 * through onComplete once the app steps a frame. A test must therefore step or advance the app
 * before it can expect an entry there.
 */
#include "platform/audio/Audio.hpp"

#include <gtest/gtest.h>

#include "platform/audio/RecordingAudioBackend.hpp"
#include "support/TestApp.hpp"

using platform::Audio;
using platform::ChannelEnd;
using platform::PlayOptions;

namespace {

PlayOptions onChannel(int channel) {
    PlayOptions options;
    options.channel = channel;
    return options;
}

PlayOptions looping() {
    PlayOptions options;
    options.loops = -1;
    return options;
}

struct AudioFixture : ::testing::Test {
    // Declared first because the two references below point into it and members are initialised in
    // this order.
    testing_support::TestApp app;
    Audio& audio = app.runtime().service<Audio>();
    platform::RecordingAudioBackend& device = app.audio();
    std::vector<ChannelEnd> ends;

    // Replaces any callback already set and captures this, so the options serve only sounds played
    // within the fixture's lifetime.
    PlayOptions notifying(PlayOptions options = {}) {
        options.onComplete = [this](const ChannelEnd& end) { ends.push_back(end); };
        return options;
    }
};

}  // namespace

TEST_F(AudioFixture, ChannelsAreNumberedFromOneAndZeroMeansFailure) {
    auto sound = audio.loadSound("click.wav");
    ASSERT_TRUE(sound);
    EXPECT_EQ(audio.play(sound), 1);
    EXPECT_EQ(audio.play(sound), 2);
    EXPECT_EQ(audio.play(sound, onChannel(2)), 0);  // busy
    EXPECT_EQ(audio.play(sound, onChannel(0)), 0);
    EXPECT_EQ(audio.play(sound, onChannel(audio.channelCount() + 1)), 0);
    EXPECT_EQ(audio.play(sound, onChannel(7)), 7);
    device.failNextStart();
    EXPECT_EQ(audio.play(sound), 0);
    // Results are ignored since channels 1, 2 and 7 are already taken and answer 0; the loop just
    // fills the rest.
    for (int c = 1; c <= audio.channelCount(); ++c) audio.play(sound, onChannel(c));
    EXPECT_EQ(audio.play(sound), 0);  // every channel busy
}

TEST_F(AudioFixture, SoundsLoadWholeOrStreamedAndMissingFilesGiveNothing) {
    device.refuseFile("missing.ogg");
    EXPECT_FALSE(audio.loadStream("missing.ogg"));
    auto music = audio.loadStream("music.ogg");
    auto click = audio.loadSound("click.wav");
    ASSERT_TRUE(music && click);
    EXPECT_TRUE(music->isStreamed());
    EXPECT_FALSE(click->isStreamed());
    // Several background sounds at once.
    EXPECT_EQ(audio.play(music, looping()), 1);
    EXPECT_EQ(audio.play(audio.loadStream("ambience.ogg"), looping()), 2);
    EXPECT_EQ(device.fileOn(1), "music.ogg");
    EXPECT_EQ(device.fileOn(2), "ambience.ogg");
}

TEST_F(AudioFixture, PlayOptionsReachTheDevice) {
    auto sound = audio.loadSound("a.wav");
    PlayOptions options = onChannel(3);
    options.loops = 2;
    options.durationMs = 1500;
    options.fadeInMs = 200;
    audio.play(sound, options);
    EXPECT_EQ(device.calls().back(), "play 3 a.wav loops=2 duration=1500 fadein=200");
}

TEST_F(AudioFixture, CompletionsArePostedToTheNextFrame) {
    auto sound = audio.loadSound("a.wav");
    const int natural = audio.play(sound, notifying());
    const int stopped = audio.play(sound, notifying());
    // The device ends one sound by itself and the caller stops the other, which is what separates
    // completed true from false; neither callback runs inside these calls.
    device.finish(natural);
    EXPECT_EQ(audio.stop(stopped), 1);
    EXPECT_TRUE(ends.empty());
    app.stepFrame();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].channel, natural);
    EXPECT_TRUE(ends[0].completed);
    EXPECT_EQ(ends[0].sound, sound);
    EXPECT_EQ(ends[1].channel, stopped);
    EXPECT_FALSE(ends[1].completed);
    // More frames must not deliver the same endings again.
    app.advance(100);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(AudioFixture, AChannelReusedBeforeTheFrameKeepsTheEarlierCompletion) {
    auto sound = audio.loadSound("a.wav");
    const int channel = audio.play(sound, notifying());
    // Frees the channel at once while the report is still waiting, so the next play gets the same
    // number and must neither lose nor take over that report.
    device.finish(channel);
    bool secondEnded = false;
    PlayOptions again = onChannel(channel);
    again.onComplete = [&](const ChannelEnd&) { secondEnded = true; };
    EXPECT_EQ(audio.play(sound, again), channel);
    app.stepFrame();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].completed);
    EXPECT_FALSE(secondEnded);
    EXPECT_TRUE(audio.isChannelActive(channel));
}

TEST_F(AudioFixture, DurationsAndFadesRunOnTheFrameClockAndPausingStopsThem) {
    auto sound = audio.loadSound("a.wav");
    PlayOptions timedOptions;
    timedOptions.durationMs = 500;
    const int timed = audio.play(sound, notifying(timedOptions));
    const int faded = audio.play(sound, notifying());
    EXPECT_EQ(audio.fadeOut(faded, 300), 1);
    // Paused before any time passes, the timed sound keeps its full 500 ms through the first 1000
    // ms advance, while the fade ends at 300. After resuming, 600 ms is enough to reach 500, and
    // running out its duration counts as completed.
    EXPECT_EQ(audio.pause(timed), 1);
    app.advance(1000);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].channel, faded);
    EXPECT_FALSE(ends[0].completed);  // a fade-out ends it on request
    EXPECT_TRUE(audio.isChannelPaused(timed));
    EXPECT_EQ(audio.resume(timed), 1);
    app.advance(600);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[1].completed);
}

// Here channel 0 addresses every channel, though play refuses it. A valid channel with nothing to
// act on gives 0, an unknown one -1.
TEST_F(AudioFixture, StopPauseAndResumeCountTheChannelsTheyActOn) {
    auto sound = audio.loadSound("a.wav");
    audio.play(sound);
    audio.play(sound);
    EXPECT_EQ(audio.pause(1), 1);
    EXPECT_EQ(audio.pause(1), 0);   // already paused
    EXPECT_EQ(audio.resume(2), 0);  // not paused
    EXPECT_EQ(audio.pause(0), 1);   // every channel: only 2 was still playing
    EXPECT_EQ(audio.resume(0), 2);
    EXPECT_EQ(audio.stop(5), 0);    // idle
    EXPECT_EQ(audio.stop(-3), -1);  // no such channel
    EXPECT_EQ(audio.stop(0), 2);
    EXPECT_FALSE(audio.isChannelActive(1));
}

TEST_F(AudioFixture, VolumeIsCappedByTheMaximumAndMasterIsSeparate) {
    auto sound = audio.loadSound("a.wav");
    const int channel = audio.play(sound);
    audio.setVolume(channel, 0.8);
    EXPECT_DOUBLE_EQ(device.gain(channel), 0.8);
    // The cap limits what the device gets, min(0.8, 0.5) = 0.5, while the requested 0.8 is kept
    // and still reported.
    audio.setMaxVolume(channel, 0.5);
    EXPECT_DOUBLE_EQ(device.gain(channel), 0.5);
    EXPECT_DOUBLE_EQ(audio.volume(channel), 0.8);
    audio.setVolume(channel, 3);
    EXPECT_DOUBLE_EQ(audio.volume(channel), 1);
    audio.setMasterVolume(0.25);
    EXPECT_DOUBLE_EQ(device.masterGain(), 0.25);
    audio.setPitch(channel, 1.5);
    EXPECT_DOUBLE_EQ(device.pitch(channel), 1.5);
}

TEST_F(AudioFixture, ReleasingStopsItsChannelsAndTheHandleCannotPlayAgain) {
    auto sound = audio.loadSound("a.wav");
    auto other = audio.loadSound("b.wav");
    const int a = audio.play(sound, notifying());
    const int b = audio.play(other);
    // The handle object can still be asked for its id and state after release; the stopped channel
    // still reports on the next frame, as not completed.
    audio.release(sound);
    EXPECT_TRUE(sound->isReleased());
    EXPECT_FALSE(audio.isChannelActive(a));
    EXPECT_TRUE(audio.isChannelActive(b));
    EXPECT_EQ(audio.play(sound), 0);
    EXPECT_FALSE(device.isLoaded(sound->id()));
    app.stepFrame();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].completed);
    audio.release(sound);  // twice is harmless
}
