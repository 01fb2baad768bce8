/*
 * Plays real files through the mixer backend over SDL's dummy driver, so no sound hardware is
 * needed. One test takes a generated silent WAV through loading, starting, pausing, halting and
 * unloading; the other decodes Ogg and MP3 assets. Sounds go by caller-chosen ids and channels
 * count from one. The driver variable must be set before open, because SDL reads it when audio
 * starts.
 */
#include "platform/audio/MixerAudioBackend.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "support/TestApp.hpp"

namespace {

// One second of 16-bit mono silence at 22050 Hz as a WAV file.
std::string silentWave() {
    const std::uint32_t samples = 22050, rate = 22050, bytes = samples * 2;
    std::string wave;
    // Appends the low size bytes, least significant first, as WAV requires: put(16, 4) gives 10 00
    // 00 00 in hex.
    auto put = [&wave](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) wave.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    wave += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes - 8 + 44100 = 44136.
    put(36 + bytes, 4);
    wave += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    wave += "data";
    put(bytes, 4);
    wave.append(bytes, '\0');
    return wave;
}

}  // namespace

TEST(MixerAudioBackend, PlaysChunksOnNumberedChannelsOverTheDummyDriver) {
    testing_support::TestApp app;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = platform::MixerAudioBackend::open(8);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->channelCount(), 8);
    const auto file = app.temporaryDirectory() / "silence.wav";
    // A false result means the write succeeded.
    ASSERT_FALSE(platform::Files::writeText(file, silentWave()));

    EXPECT_FALSE(device->load(1, app.temporaryDirectory() / "missing.wav", false));
    EXPECT_FALSE(device->load(2, app.temporaryDirectory(), true));  // a folder is no sound
    ASSERT_TRUE(device->load(3, file, false));
    ASSERT_TRUE(device->load(4, file, true));
    EXPECT_FALSE(device->start(1, 99, 0, std::nullopt, std::nullopt));  // unknown sound

    // Looping with -1 keeps the one-second file from running out before the busy checks.
    ASSERT_TRUE(device->start(1, 3, -1, std::nullopt, std::nullopt));
    ASSERT_TRUE(device->start(8, 4, -1, std::nullopt, 100.0));  // a stream decodes on first play
    EXPECT_TRUE(device->isBusy(1));
    EXPECT_TRUE(device->isBusy(8));
    EXPECT_FALSE(device->isBusy(2));
    device->pause(1);
    EXPECT_TRUE(device->isBusy(1));  // paused channels stay taken
    device->resume(1);
    device->halt(1);
    EXPECT_FALSE(device->isBusy(1));
    device->unload(4);  // unloading stops what plays it
    EXPECT_FALSE(device->isBusy(8));
}

TEST(MixerAudioBackend, DecodesTheGamesOggAndMp3Sounds) {
    testing_support::TestApp app;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = platform::MixerAudioBackend::open(4);
    const auto sounds = app.runtime().service<platform::Folders>().pathForFile("assets/Sounds");
    ASSERT_TRUE(device->load(1, sounds / "buttonSound1.ogg", false));
    ASSERT_TRUE(device->load(2, sounds / "MenuIntro.mp3", false));
    EXPECT_TRUE(device->start(1, 1, 0, std::nullopt, std::nullopt));
    EXPECT_TRUE(device->start(2, 2, 0, std::nullopt, std::nullopt));
    EXPECT_TRUE(device->isBusy(1) && device->isBusy(2));
}
