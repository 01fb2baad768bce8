/*
 * These tests drive sprites on a simulated frame clock and check which frame is shown and which
 * phase events are sent. Each test builds a SpriteWorld, gets a sprite from its make method and
 * moves time forward through the app. A listener attached in make records phases and frame numbers
 * as events arrive, so the tests can compare whole histories as well as end states.
 */
#include "platform/display/Sprite.hpp"

#include <gtest/gtest.h>

#include "Fixtures.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Json.hpp"
#include "platform/display/Display.hpp"
#include "support/TestApp.hpp"

using namespace platform;
using testing_support::TestApp;

namespace {

// The app is declared first, so it exists before the sheet is built and is destroyed after it.
struct SpriteWorld {
    TestApp app;
    ImageSheetPtr sheet;
    std::vector<std::string> phases;
    // Runs parallel to phases: entry i is the sprite's frame at the moment phase i was heard.
    std::vector<std::size_t> framesAtEvents;

    SpriteWorld() {
        auto sheetTable =
            gv::json::decode(fixtures::fourColourDescriptor())->asTable()->table("sheet");
        // The bitmap is a single pixel, yet the tests expect frames 16 and 32 wide, so sizes come
        // from the descriptor's table and not from the pixels.
        sheet =
            ImageSheet::fromTable(Bitmap::fromPixels(1, 1, {0, 0, 0, 255}), sheetTable, nullptr);
    }
    SpritePtr make(const char* sequencesJson) {
        auto sprite =
            display::newSprite(nullptr, sheet, gv::json::decode(sequencesJson)->asTable());
        // The sprite keeps its listener, so a strong pointer captured here would form a cycle and
        // neither would be freed. Capturing this means the world must outlive the sprite's events.
        sprite->addEventListener(
            "sprite", gv::makeFunction([this, weak = std::weak_ptr(sprite)](const gv::Args& args) {
                phases.push_back(args[0].asTable()->stringOr("phase", ""));
                framesAtEvents.push_back(weak.lock()->frame());
                return gv::Value();
            }));
        return sprite;
    }
};

}  // namespace

TEST(Sprite, SettingASequenceShowsItsFirstFrameAndStops) {
    SpriteWorld w;
    auto sprite = w.make(R"([{"name": "walk", "start": 1, "count": 2, "time": 200},
                             {"name": "idle", "start": 3, "count": 2, "time": 200}])");
    EXPECT_EQ(sprite->sequence(), "walk");
    EXPECT_EQ(sprite->sheetFrame(), 1u);
    sprite->play();
    // Two frames share 200 ms, 100 ms each, so 150 ms lands in the second.
    w.app.advance(150);
    EXPECT_EQ(sprite->sheetFrame(), 2u);
    sprite->setSequence("idle");
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->sheetFrame(), 3u);
    w.app.advance(500);
    EXPECT_EQ(sprite->sheetFrame(), 3u);
    // An unknown name leaves the current sequence in place.
    sprite->setSequence("none such");
    EXPECT_EQ(sprite->sequence(), "idle");
}

TEST(Sprite, PhasesOfAFiniteRunOnTheFrameClock) {
    SpriteWorld w;
    // 4 frames in 400 ms, twice: a frame every 100 ms.
    auto sprite = w.make(R"({"name": "run", "start": 1, "count": 4, "time": 400, "loopCount": 2})");
    sprite->play();
    w.app.advance(1000);
    EXPECT_EQ(w.phases, (std::vector<std::string>{"began", "next", "next", "next", "loop", "next",
                                                  "next", "next", "ended"}));
    // The loop event already sees frame 1 of the second pass, while ended still sees frame 4,
    // because a finished run stays on its last frame.
    EXPECT_EQ(w.framesAtEvents, (std::vector<std::size_t>{1, 2, 3, 4, 1, 2, 3, 4, 4}));
    EXPECT_FALSE(sprite->isPlaying());
    // Played out: play starts it again from the beginning.
    sprite->play();
    EXPECT_EQ(w.phases.back(), "began");
    EXPECT_EQ(sprite->frame(), 1u);
}

TEST(Sprite, AnEndlessSequenceLoopsAndPauseKeepsItsPlace) {
    SpriteWorld w;
    auto sprite = w.make(R"({"name": "spin", "frames": [4, 2], "time": 200})");
    sprite->play();
    w.app.advance(450);  // two passes and a bit
    EXPECT_EQ(std::count(w.phases.begin(), w.phases.end(), "loop"), 2);
    EXPECT_EQ(sprite->sheetFrame(), 4u);
    sprite->pause();
    w.app.advance(1000);
    EXPECT_EQ(sprite->sheetFrame(), 4u);
    w.phases.clear();
    sprite->play();  // no second "began" after a pause
    w.app.advance(100);
    EXPECT_EQ(w.phases, std::vector<std::string>{"next"});
    EXPECT_EQ(sprite->sheetFrame(), 2u);
}

TEST(Sprite, SizeFollowsTheFrameShownWithTrimmedFramesAtTheirUntrimmedSize) {
    SpriteWorld w;
    auto sprite = w.make(R"({"name": "two", "start": 3, "count": 2, "time": 100, "loopCount": 1})");
    EXPECT_EQ(sprite->width(), 16);
    // The index counts within the sequence, which starts at sheet frame 3, so 2 means sheet frame
    // 4.
    sprite->setFrame(2);
    EXPECT_EQ(sprite->width(), 32);  // frame "d", trimmed from 32 x 32
}

TEST(Sprite, ARemovedSpriteStopsAnimating) {
    SpriteWorld w;
    auto sprite = w.make(R"({"name": "run", "start": 1, "count": 4, "time": 400})");
    sprite->play();
    sprite->removeSelf();
    // Without the removal, 500 ms at 100 ms a frame would have added five more events.
    w.app.advance(500);
    EXPECT_EQ(w.phases, std::vector<std::string>{"began"});
}

TEST(Sprite, MalformedSequenceDataGivesNoSprite) {
    SpriteWorld w;
    EXPECT_EQ(display::newSprite(nullptr, w.sheet,
                                 gv::json::decode(R"({"name": "bad", "start": 0})")->asTable()),
              nullptr);
    EXPECT_TRUE(
        w.app.printedLine("WARNING : display : newSprite - start and count must be at least 1"));
}
