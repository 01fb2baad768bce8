#include <gtest/gtest.h>

#include <filesystem>

#include "PregameFixture.hpp"

using menu_testing::Cell;
using menu_testing::PregameWorld;

// Pictures of the pre-game scene written for people to look at: a first visit with the marker
// cell in the middle, and a later one with coins, items and the daytime mode owned and ticked.
TEST(PregamePicture, TheCarouselBetweenItsControls) {
    struct Case {
        const char* file;
        bool owned;
    };
    for (const auto& c : {Case{"pregame-first.png", false}, Case{"pregame-daytime.png", true}}) {
        PregameWorld w;
        w.app.enableDisplay(960, 640);
        if (c.owned) {
            w.setCredit(zorvane::kCreditCoins, 1234);
            w.setCredit(zorvane::kCreditMarker, 6);
            w.setCredit(zorvane::kCreditFastBombRemove, 12);
            w.setCredit(zorvane::kCreditkDaytime, 1);
            w.settings()->write("selectedGame", zorvane::kDaytimeMode);
        }
        w.open();
        if (c.owned) w.driver.centre(Cell::Daytime);
        EXPECT_TRUE(std::filesystem::exists(w.app.writeFrame(c.file))) << c.file;
        // The middle cell's panel is drawn: its blue, not the black background.
        const auto panel = w.cell(c.owned ? Cell::Daytime : Cell::Marker)->contentBounds();
        const auto pixel = w.app.pixelAt(panel.xMin + 30, panel.centre().y);
        EXPECT_GT(pixel[2], 60) << c.file;
    }
}
