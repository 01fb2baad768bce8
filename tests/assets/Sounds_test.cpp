// Every sound title of the sound table has a file under assets/Sounds/ that the audio library
// decodes, and the two music loops join end to start without a click.

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The table pairs a title with its file and the range of seconds its length may take, and the
// first test walks it, loading each file both as an effect and as music. The fixture opens one
// mixer for the whole suite on a silent driver, in mono with 16-bit samples. The length and loop
// tests depend on that format, because they turn the byte count of a decoded chunk directly into
// samples.
struct SoundFile {
    std::string title;
    std::string file;
    double minSeconds;
    double maxSeconds;
};

const std::vector<SoundFile>& soundFiles() {
    // The order of the entries does not matter. The file is spelled out because it cannot always
    // be formed from the title: kIntroMenu belongs to MenuIntro.mp3.
    static const std::vector<SoundFile> files = {
        {"bgmGame", "bgmGame.ogg", 20, 32},
        {"bgmMenu", "bgmMenu.ogg", 20, 32},
        {"kIntroMenu", "MenuIntro.mp3", 1.0, 2.0},
        {"kIntroGame", "kIntroGame.ogg", 1.0, 3.0},
        {"buttonSound1", "buttonSound1.ogg", 0.02, 0.3},
        {"kBuySound", "kBuySound.ogg", 0.1, 1.5},
        {"kBombTickingSound", "kBombTickingSound.ogg", 0.1, 2},
        {"KBombSlowDesarmSound", "KBombSlowDesarmSound.ogg", 0.1, 1.5},
        {"KBombFastDesarmSound", "KBombFastDesarmSound.ogg", 0.05, 1},
        {"KBombExplosionSound", "KBombExplosionSound.ogg", 0.5, 3},
        {"kPowerupClockSound", "kPowerupClockSound.ogg", 0.1, 1.5},
        {"kPowerupLifeSound", "kPowerupLifeSound.ogg", 0.1, 1.5},
        {"kPowerupPencilSound", "kPowerupPencilSound.ogg", 0.1, 1.5},
        {"kPrisonerSound", "kPrisonerSound.ogg", 0.1, 1.5},
        {"kPrisonerSound2", "kPrisonerSound2.ogg", 0.1, 1.5},
        {"kPrisonerSound3", "kPrisonerSound3.ogg", 0.1, 1.5},
        {"kNpcManholeSound", "kNpcManholeSound.ogg", 0.1, 1.5},
        {"kNpcCopSound", "kNpcCopSound.ogg", 0.1, 1.5},
        {"kNpcLadySound", "kNpcLadySound.ogg", 0.1, 1.5},
        {"kNpcAristocratSound", "kNpcAristocratSound.ogg", 0.1, 1.5},
        {"kNpcDoctorSound", "kNpcDoctorSound.ogg", 0.1, 1.5},
        {"kNpcCatSound", "kNpcCatSound.ogg", 0.1, 1.5},
        {"kNpcDogSound", "kNpcDogSound.ogg", 0.1, 1.5},
        {"kNpcMimicSound", "kNpcMimicSound.ogg", 0.1, 1.5},
        {"kInsectFlyingSound", "kInsectFlyingSound.ogg", 0.5, 3},
        {"kInsectHitSound", "kInsectHitSound.ogg", 0.05, 1},
        {"kInsectDyingSound", "kInsectDyingSound.ogg", 0.3, 2},
        {"kInsectDyingLightSound", "kInsectDyingLightSound.ogg", 0.3, 2},
        {"kLoseTimeSound", "kLoseTimeSound.ogg", 0.5, 3},
        {"kLoseLifeSound", "kLoseLifeSound.ogg", 0.5, 3},
        {"kLowTimeSound", "kLowTimeSound.ogg", 0.05, 0.5},
        {"kNewHighscoreSound", "kNewHighscoreSound.ogg", 0.5, 3},
    };
    return files;
}

constexpr int kRate = 44100;

class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The driver must be chosen before SDL_Init reads it. The dummy driver needs no sound
        // hardware, so the suite also runs on machines without any.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static std::string path(const std::string& file) {
        return std::string(ZORVANE_SOURCE_DIR) + "/assets/Sounds/" + file;
    }
};

TEST_F(SoundFiles, EveryTitleLoadsAsEffectAndAsMusic) {
    for (const SoundFile& s : soundFiles()) {
        SCOPED_TRACE(s.title + " -> " + s.file);
        Mix_Chunk* chunk = Mix_LoadWAV(path(s.file).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // The chunk has already been converted to the mixer's format, so two bytes are one sample:
        // 88200 bytes are 44100 samples, or 1.0 second. More channels or another sample size in
        // Mix_OpenAudio would make this wrong.
        const double seconds = chunk->alen / 2.0 / kRate;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LE(seconds, s.maxSeconds);
        Mix_FreeChunk(chunk);
        Mix_Music* music = Mix_LoadMUS(path(s.file).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        Mix_FreeMusic(music);
    }
}

TEST_F(SoundFiles, MenuIntroIsAnMp3) {
    Mix_Music* music = Mix_LoadMUS(path("MenuIntro.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    // The type tells which kind of data the library recognised, so this fails if the file holds
    // another format under the same name.
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    Mix_FreeMusic(music);
}

TEST_F(SoundFiles, MusicLoopsJoinWithoutAJump) {
    for (const std::string file : {"bgmMenu.ogg", "bgmGame.ogg"}) {
        SCOPED_TRACE(file);
        Mix_Chunk* chunk = Mix_LoadWAV(path(file).c_str());
        ASSERT_NE(chunk, nullptr);
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t n = chunk->alen / 2;
        // The step from the last sample back to the first is no bigger than the steps the music
        // takes anyway.
        double largestStep = 0;
        // Starts at 1 because each sample is compared with the one before it.
        for (std::size_t i = 1; i < n; ++i) {
            largestStep =
                std::max(largestStep, std::abs(static_cast<double>(samples[i]) - samples[i - 1]));
        }
        const double seam = std::abs(static_cast<double>(samples[0]) - samples[n - 1]);
        // The seam must stay below half of the largest step: if that is 4000, a seam of 1999
        // passes and one of 2000 fails. The comparison is strict, so a file of pure silence fails
        // as well.
        EXPECT_LT(seam, largestStep * 0.5);
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
