/*
 * Drives the audio module through a test application whose backend records each device call, so a
 * test can check both what the module returns and what reached the device. The fixture publishes
 * an empty settings table and a sound table as globals, and a test then loads the module and plays
 * titles from that table. Playing a title yields a channel, and the module's channel registry maps
 * that channel back to the title; stopping, pausing, muting and volume are checked through those
 * two. Globals that a test changes, such as the platform, are set before the load.
 */
#include "gvkit/GVAudio.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVAudio;
using gv::Table;
using gv::Value;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// A sound table in the shape of the game's: music, effects, a sound on a fixed channel and one
// on a list of channels.
gv::TablePtr soundTable() {
    // Two entries are malformed on purpose: `noFile` lacks its file and `disableMixMode` is a
    // boolean, not a table. Only `music` has a `fadeout`, so it is the one title whose stop fades
    // by itself, and only `click` sits in two groups, which the group tests rely on.
    return Table::of({
        {"intro", Table::of({{"file", "MenuIntro.mp3"},
                             {"groups", Table::list({"general"})},
                             {"isBackground", true},
                             {"fadein", 1000}})},
        {"music", Table::of({{"file", "music.ogg"},
                             {"groups", Table::list({"general"})},
                             {"isBackground", true},
                             {"fadeout", 500}})},
        {"click", Table::of({{"file", "click.wav"}, {"groups", Table::list({"general", "ui"})}})},
        {"bomb", Table::of({{"file", "bomb.wav"},
                            {"groups", Table::list({"game"})},
                            {"loops", 2},
                            {"duration", 3000},
                            {"channel", 5}})},
        {"listed",
         Table::of(
             {{"file", "l.wav"}, {"groups", Table::make()}, {"channel", Table::list({3, 4, 6})}})},
        {"noFile", Table::of({{"groups", Table::make()}})},
        {"disableMixMode", false},
    });
}

// The constructor sets the globals but does not load the module, so a test can still swap the
// table, the settings or the platform before its first load().
struct AudioFixture : ::testing::Test {
    testing_support::TestApp app;
    // Bound to the application's backend, so it must stay declared after `app`: members are
    // initialised in declaration order.
    platform::RecordingAudioBackend& device = app.audio();

    AudioFixture() {
        gv::setGlobal("configGVSettingsFile", Table::make());
        gv::setGlobal("configGVAudio", soundTable());
    }
    std::shared_ptr<GVAudio> load() { return platform::requireAs<GVAudio>("gvkit.GVAudio"); }
    std::shared_ptr<gv::GVSettingsFile> settings() {
        return platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    }
    // An empty result becomes -1, so a refused play shows up as a failed comparison instead of a
    // dereference of an empty optional.
    int channelOf(const std::optional<GVAudio::Played>& played) {
        return played ? played->channel : -1;
    }
    // Searches from the newest call backwards, because a play may be followed by other recorded
    // calls. rfind with position 0 matches only at the start of the string, so a call that merely
    // contains "play " is passed over.
    std::string lastPlay() const {
        for (auto it = device.calls().rbegin(); it != device.calls().rend(); ++it) {
            if (it->rfind("play ", 0) == 0) return *it;
        }
        return "";
    }
};

}  // namespace

TEST_F(AudioFixture, LoadingPublishesTheModuleWithTheSwitchesOnAndMasterVolumeOne) {
    auto audio = load();
    EXPECT_EQ(gv::global<GVAudio>("GVAudio"), audio);
    EXPECT_EQ(audio->isEnabled, true);
    EXPECT_EQ(audio->isSfxEnabled, true);
    EXPECT_TRUE(audio->mutedGroups.empty());
    // Being the last recorded call, the master volume is set after whatever else the load asks of
    // the device.
    EXPECT_EQ(device.calls().back(), "master 1");
}

TEST_F(AudioFixture, AMissingSoundTableStopsTheLoad) {
    gv::setGlobal("configGVAudio", Value());
    // The whole message is compared, including the space before the colon, so a change of wording
    // fails here.
    EXPECT_THAT([] { GVAudio::load(); }, ThrowsMessage<gv::AssertionError>(
                                             StrEq("ERROR : GVAudio - configGVAudio not found!")));
    // A failed load must not leave a module published under the global name, where other code
    // could find it.
    EXPECT_FALSE(gv::global<GVAudio>("GVAudio"));
}

TEST_F(AudioFixture, SwitchesComeFromTheSettingsAndOtherAudioOnIosKeepsThemOffForTheRun) {
    settings()->write("kGVBgmEnabled", false);
    auto stored = load();
    EXPECT_FALSE(stored->getEnableBgm());
    EXPECT_TRUE(stored->getEnableSfx());

    // Without the unload the second load() would not run the module's start again, and the
    // platform and other-audio state set below would go unnoticed.
    app.runtime().modules().unload("gvkit.GVAudio");
    gv::setGlobal("platform", Table::of({{"ios", true}}));
    app.runtime().service<platform::Audio>().setOtherAudioPlaying(true);
    // Clears the false stored above, so the switch found off after the load can only come from the
    // other audio that is playing.
    settings()->write("kGVBgmEnabled", Value());
    auto ios = load();
    EXPECT_TRUE(app.runtime().service<platform::Audio>().isAmbientMix());
    EXPECT_FALSE(ios->getEnableBgm());
    EXPECT_FALSE(ios->getEnableSfx());
    EXPECT_FALSE(ios->playSound("click"));
    EXPECT_TRUE(settings()->read("kGVBgmEnabled").isNil());  // the run-long off is not stored
    ios->setEnableBgm(true);
    EXPECT_EQ(settings()->read("kGVBgmEnabled"), Value(true));
    // The refused click took no channel, so the first sound to play gets channel 1.
    EXPECT_EQ(channelOf(ios->playSound("music")), 1);
}

// The switch is set three times to false: the first call changes it, the second is a repeat and
// the third is a forced repeat. Only the first and third may write the setting.
TEST_F(AudioFixture, SettingASwitchToItsValueDoesNothingUnlessForced) {
    auto audio = load();
    audio->playSound("music");
    audio->playSound("intro");
    audio->setEnableBgm(false);
    EXPECT_EQ(settings()->read("kGVBgmEnabled"), Value(false));
    // music fades out (it has `fadeout`), intro stops at once
    EXPECT_TRUE(device.isFading(1));
    EXPECT_FALSE(device.fileOn(2));
    EXPECT_FALSE(audio->playSound("music"));

    // A marker put straight into the settings shows whether the repeated call writes: a write
    // would replace it with false. The cleared call log does the same for the device.
    settings()->write("kGVBgmEnabled", "untouched");
    device.clearCalls();
    audio->setEnableBgm(false);
    EXPECT_EQ(settings()->read("kGVBgmEnabled"), Value("untouched"));
    EXPECT_TRUE(device.calls().empty());
    audio->setEnableBgm(false, true);
    EXPECT_EQ(settings()->read("kGVBgmEnabled"), Value(false));

    // The channel is read from the result and not assumed, since music began to fade on channel 1
    // earlier in this test.
    const int click = channelOf(audio->playSound("click"));
    audio->setEnableSfx(false);
    EXPECT_EQ(settings()->read("kGVSfxEnabled"), Value(false));
    EXPECT_FALSE(device.fileOn(click));
    EXPECT_FALSE(audio->playSound("click"));
}

// The expected play line combines the table's options with the fixed channel: `bomb` gives loops=2
// and duration=3000 on channel 5, even though lower channels are free. The volume 0.5 and pitch 2
// come from the call, not from the entry.
TEST_F(AudioFixture, PlayingLoadsOnFirstNeedAndPassesTheEntrysOptions) {
    auto audio = load();
    const auto played = audio->playSound("bomb", 0.5, 2);
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVAudio : playSound - playing sound was not loaded (will load sound title: "
        "'bomb')!"));
    ASSERT_TRUE(played);
    EXPECT_EQ(played->channel, 5);
    EXPECT_EQ(played->source, 5);
    EXPECT_EQ(lastPlay(), "play 5 bomb.wav loops=2 duration=3000");
    EXPECT_DOUBLE_EQ(device.gain(5), 0.5);
    // The volume argument has to set the channel's maximum as well as its current gain.
    EXPECT_DOUBLE_EQ(app.runtime().service<platform::Audio>().maxVolume(5), 0.5);
    EXPECT_DOUBLE_EQ(device.pitch(5), 2);
    EXPECT_EQ(audio->channelRegistry().at(5), "bomb");

    app.clearPrinted();
    audio->playSound("intro");
    // `intro` has no `loops`, so 0 is passed, while its missing duration is left out of the call
    // altogether.
    EXPECT_EQ(lastPlay(), "play 1 MenuIntro.mp3 loops=0 fadein=1000");
    EXPECT_TRUE(audio->soundIsLoaded("intro"));
    EXPECT_FALSE(audio->loadSound("intro"));  // already loaded
}

// A title absent from the table is only a warning for playSound and an empty result for stopSound,
// but an error for a direct loadSound. An entry that exists in the wrong shape is an error for
// playSound too.
TEST_F(AudioFixture, UnknownTitlesWarnAndBrokenEntriesAreErrors) {
    auto audio = load();
    EXPECT_FALSE(audio->playSound("nothing"));
    EXPECT_TRUE(
        app.printedLine("WARNING : GVAudio : playSound - sound not found for title 'nothing'!"));
    EXPECT_FALSE(audio->stopSound("nothing"));
    EXPECT_THAT([&] { audio->loadSound("nothing"); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVAudio : loadSound - soundInfo is not a table!")));
    EXPECT_THAT([&] { audio->loadSound("noFile"); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVAudio : loadSound - sound.file not found!")));
    // The entry's value is false, which still counts as found: it gets past the "sound not found"
    // warning and fails at the table check. A lookup that tested for truth would warn instead.
    EXPECT_THAT([&] { audio->playSound("disableMixMode"); },
                ThrowsMessage<gv::AssertionError>(
                    StrEq("ERROR : GVAudio : loadSound - soundInfo is not a table!")));
}

TEST_F(AudioFixture, AChannelListIsTriedInOrderUpToTheLast) {
    auto audio = load();
    auto& service = app.runtime().service<platform::Audio>();
    const auto filler = service.loadSound("filler.wav");
    // Played through the service directly, so channels 3 and 4 are busy without the module's
    // registry knowing of them. The list 3, 4, 6 must then yield 6 by asking the device side.
    service.play(filler, [] {
        platform::PlayOptions o;
        o.channel = 3;
        return o;
    }());
    service.play(filler, [] {
        platform::PlayOptions o;
        o.channel = 4;
        return o;
    }());
    EXPECT_EQ(channelOf(audio->playSound("listed")), 6);
    EXPECT_EQ(channelOf(audio->playSound("listed")), 0);  // every listed channel busy
    EXPECT_TRUE(app.printedLine(
        "WARNING : GVAudio : playSound - playing sound failed for title 'listed'!"));
    // A failed play still returns a value, with channel 0, so the registry must be kept from
    // recording 0 as if it were a channel.
    EXPECT_EQ(audio->channelRegistry().count(0), 0u);
}

TEST_F(AudioFixture, TitleListsPlayInTurnOrNeverTheSameTwice) {
    auto audio = load();
    const auto sequential = Table::list({"click", "bomb", "intro"});
    // The mode is a named field on the same table that holds the titles. The lists further down
    // have no mode and get the rule against repeats.
    sequential->set("mode", "sequentialLoop");
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        const auto played = audio->playSound(sequential);
        ASSERT_TRUE(played);
        // The result holds the channel but no title, so the title is looked up in the registry.
        // This must happen before stopAll, which empties it.
        order.push_back(audio->channelRegistry().at(played->channel));
        audio->stopAll();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"click", "bomb", "intro", "click"}));

    // With two titles, no repeat means strict alternation; with three there is a real choice. Over
    // 60 plays a plain random pick among three would almost surely repeat, as each of the 59
    // follow-ups has a one in three chance.
    for (const auto& titles :
         {Table::list({"click", "intro"}), Table::list({"click", "intro", "bomb"})}) {
        std::string previous;
        for (int i = 0; i < 60; ++i) {
            const auto played = audio->playSound(titles);
            ASSERT_TRUE(played);
            const std::string title = audio->channelRegistry().at(played->channel);
            EXPECT_NE(title, previous);
            previous = title;
            audio->stopAll();
        }
    }
    EXPECT_FALSE(audio->playSound(Table::make()));
}

TEST_F(AudioFixture, StoppingRewindsOrReleasesAndFadesReturnAtOnce) {
    auto audio = load();
    audio->playSound("click");
    // `click` has no fadeout, so the stop takes effect at once: one channel is counted, the sound
    // is rewound for reuse and its registry entry goes.
    const auto stopped = audio->stopSound("click");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->count, 1);
    EXPECT_TRUE(stopped->ok);
    EXPECT_EQ(device.calls().back(), "rewind click.wav");
    EXPECT_TRUE(audio->channelRegistry().empty());

    audio->playSound("click");
    audio->stopSound("click", true);
    EXPECT_FALSE(audio->soundIsLoaded("click"));
    // The first play of `click` printed the same warning, so the log is emptied to prove that the
    // title was loaded again after the dispose.
    app.clearPrinted();
    audio->playSound("click");
    EXPECT_TRUE(
        app.printedContaining("playing sound was not loaded (will load sound title: 'click')"));

    const int music = channelOf(audio->playSound("music"));
    // The entry's 500 ms fade turns this stop into a fade-out. Nothing has stopped yet when the
    // call returns, hence a count of 0 with ok still true.
    const auto fading = audio->stopSound("music", true);
    ASSERT_TRUE(fading);
    EXPECT_EQ(fading->count, 0);
    EXPECT_TRUE(fading->ok);
    EXPECT_TRUE(device.isFading(music));
    EXPECT_TRUE(audio->soundIsLoaded("music"));  // a fade keeps the handle, even with dispose
    audio->stopWithFadeOut("music", 100, true);  // nothing plays it now: dispose releases it
    EXPECT_FALSE(audio->soundIsLoaded("music"));
    // `music` is no longer loaded here, yet the error is raised, so the type of the time is
    // checked before the title's state matters.
    EXPECT_THAT([&] { audio->stopWithFadeOut("music", "soon"); },
                ThrowsMessage<gv::AssertionError>(StrEq(
                    "ERROR : GVAudio : fadeOutSound - number expected got string instead in 'time' "
                    "argument!")));
}

TEST_F(AudioFixture, TheRegistryKeepsAChannelWhoseSoundEndedByItself) {
    auto audio = load();
    const int channel = channelOf(audio->playSound("click"));
    device.finish(channel);
    // The end of a sound is delivered on a frame, so the registry is read after one has passed;
    // otherwise the entry might only be there because nothing had been processed.
    app.stepFrame();
    EXPECT_EQ(audio->channelRegistry().at(channel), "click");
    device.clearCalls();
    audio->pauseSound("click");
    EXPECT_EQ(device.calls(), std::vector<std::string>{});  // the idle channel has nothing to pause
    const auto counted = audio->pauseChannels({channel});
    EXPECT_EQ(counted.count, 0);
}

// Two plays of one title take two channels, and calls by title must find both through the
// registry. Calls by channel list count only the channels they acted on, so {a, b, 99} gives 2.
TEST_F(AudioFixture, PauseResumeAndVolumeReachEveryChannelOfTheTitle) {
    auto audio = load();
    const int a = channelOf(audio->playSound("click"));
    const int b = channelOf(audio->playSound("click"));
    audio->pauseSound("click");
    EXPECT_TRUE(device.isPaused(a) && device.isPaused(b));
    audio->resumeSound("click");
    EXPECT_FALSE(device.isPaused(a) || device.isPaused(b));
    audio->setSoundVolume("click", 0.3);
    EXPECT_DOUBLE_EQ(app.runtime().service<platform::Audio>().volume(a), 0.3);
    EXPECT_DOUBLE_EQ(app.runtime().service<platform::Audio>().volume(b), 0.3);
    EXPECT_EQ(audio->pauseChannels({a, b, 99}).count, 2);  // 99 is no channel: adds nothing
    EXPECT_EQ(audio->resumeChannels({a, b}).count, 2);
    const auto stopped = audio->stopChannels({a, b, 99});
    EXPECT_EQ(stopped.count, 2);
    EXPECT_TRUE(stopped.ok);
    EXPECT_TRUE(audio->channelRegistry().empty());
}

TEST_F(AudioFixture, GroupsLoadPauseStopAndMuteTheirEntries) {
    auto audio = load();
    audio->loadSoundGroup("general");
    EXPECT_TRUE(audio->soundIsLoaded("intro") && audio->soundIsLoaded("music") &&
                audio->soundIsLoaded("click"));
    EXPECT_FALSE(audio->soundIsLoaded("bomb"));
    const int click = channelOf(audio->playSound("click"));
    const int bomb = channelOf(audio->playSound("bomb"));
    // `click` belongs to "general" first and "ui" second, so this shows that the whole group list
    // is searched and not just its first name.
    audio->pauseGroup("ui");
    EXPECT_TRUE(device.isPaused(click));
    EXPECT_FALSE(device.isPaused(bomb));
    audio->resumeGroup("ui");
    EXPECT_FALSE(device.isPaused(click));

    // The second argument keeps sounds that are already playing, whereas the later
    // muteGroup("game") without it stops `bomb`. Either way one muted group among several is
    // enough to refuse a new play.
    audio->muteGroup("ui", true);
    EXPECT_TRUE(device.fileOn(click));        // keeps playing
    EXPECT_FALSE(audio->playSound("click"));  // in "general" and the muted "ui"
    audio->unmuteGroup("ui");
    EXPECT_TRUE(audio->playSound("click"));
    audio->muteGroup("game");
    EXPECT_FALSE(device.fileOn(bomb));
    EXPECT_EQ(audio->mutedGroups, std::set<std::string>{"game"});
    audio->stopGroup("general", true);
    // `intro` was loaded with its group but not played, so disposing a group releases idle handles
    // too.
    EXPECT_FALSE(audio->soundIsLoaded("intro"));
}

TEST_F(AudioFixture, StoppingByKindSumsTheCountsOfTheLoadedTitles) {
    auto audio = load();
    audio->playSound("intro");
    audio->playSound("click");
    audio->playSound("click");
    audio->playSound("bomb");
    // Two channels of `click` plus one of `bomb` make 3. `intro` is marked as background and must
    // keep playing on channel 1.
    const auto effects = audio->stopSfx();
    EXPECT_EQ(effects.count, 3);
    EXPECT_TRUE(effects.ok);
    EXPECT_TRUE(device.fileOn(1));
    audio->playSound("click");
    const auto all = audio->stopAll(true);
    // Only `intro` and the newly played `click` are left, hence 2. After the dispose no background
    // title is loaded, so stopBgm adds up to 0.
    EXPECT_EQ(all.count, 2);
    EXPECT_FALSE(audio->soundIsLoaded("intro") || audio->soundIsLoaded("click"));
    EXPECT_EQ(audio->stopBgm().count, 0);
}

TEST_F(AudioFixture, OnCompleteHearsTheEndOnTheNextFrame) {
    auto audio = load();
    std::vector<gv::TablePtr> events;
    const auto listener = gv::makeFunction([&](const gv::Args& args) {
        events.push_back(args[0].asTable());
        return Value();
    });
    const int channel = channelOf(audio->playSound("click", std::nullopt, std::nullopt, listener));
    device.finish(channel);
    // Finishing the channel alone must not call the listener; the event waits for the next frame,
    // so a listener does not run in the middle of a device call.
    EXPECT_TRUE(events.empty());
    app.stepFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->string("name"), "audio");
    EXPECT_EQ(events[0]->number("channel"), channel);
    EXPECT_EQ(events[0]->boolean("completed"), true);
}

TEST_F(AudioFixture, OnAndroidEffectsWithAMediaTypeUseTheOlderMediaInterface) {
    gv::setGlobal("platform", Table::of({{"android", true}}));
    auto config = gv::globalTable("configGVAudio");
    // Adds to the live global table before the load, so the shared table function stays free of
    // Android-only entries.
    config->set(
        "tick",
        Table::of({{"file", "tick.wav"}, {"groups", Table::make()}, {"mediaAPIType", "sfx"}}));
    config->set(
        "voice",
        Table::of({{"file", "voice.mp3"}, {"groups", Table::make()}, {"mediaAPIType", "sound"}}));
    auto audio = load();

    EXPECT_FALSE(audio->playSound("tick"));  // played, but no channel to report
    EXPECT_TRUE(app.printedLine("GVAudio : loading sound with old media api : tick.wav"));
    EXPECT_TRUE(audio->soundIsLoaded("tick"));
    EXPECT_EQ(device.fileOn(1), "tick.wav");

    // The second round proves that a "sound" entry is not kept: the loading lines appear again
    // after the log was cleared. The "sfx" entry above stays loaded.
    for (int i = 0; i < 2; ++i) {
        app.clearPrinted();
        EXPECT_FALSE(audio->playSound("voice", 0.4));
        EXPECT_TRUE(
            app.printedContaining("playing sound was not loaded (will load sound title: 'voice')"));
        EXPECT_TRUE(app.printedLine("GVAudio : loading sound with old media api : voice.mp3"));
        EXPECT_FALSE(audio->soundIsLoaded("voice"));
    }
    EXPECT_EQ(device.fileOn(2), "voice.mp3");
    EXPECT_DOUBLE_EQ(device.gain(2), 0.4);
    // The result is empty because no channel is known, but the stop still reaches the device, as
    // the next check shows.
    EXPECT_FALSE(audio->stopSound("voice"));
    EXPECT_FALSE(device.fileOn(2));
    // Plays through the older interface report no channel, so they must leave no trace in the
    // registry either.
    EXPECT_TRUE(audio->channelRegistry().empty());
}
