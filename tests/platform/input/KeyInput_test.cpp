/*
 * Runs a table of SDL key codes through keyNameForSdlKey and compares the names; SDLK_ESCAPE and
 * SDLK_AC_BACK must both come out as "back".
 */
#include "platform/input/KeyInput.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(KeyInput, KeysAreNamedAsThePlatformNamesThem) {
    struct Case {
        int key;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, "back"}, {SDLK_AC_BACK, "back"}, {SDLK_a, "a"},           {SDLK_5, "5"},
        {SDLK_SPACE, "space"}, {SDLK_LEFT, "left"},    {SDLK_RETURN, "return"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::keyNameForSdlKey(c.key), c.name);
}
