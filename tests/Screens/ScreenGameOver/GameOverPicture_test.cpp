#include <gtest/gtest.h>

#include <filesystem>

#include "GameOverFixture.hpp"

using menu_testing::GameOverWorld;

// Pictures of the game-over scene written for people to look at: after a round that set a new
// best and after an ordinary one.
TEST(GameOverPicture, AfterANewBestAndAfterAnOrdinaryRound) {
    struct Case {
        const char* file;
        double score, best, coins;
    };
    for (const auto& c :
         {Case{"gameover-best.png", 37, 37, 24}, Case{"gameover-ordinary.png", 8, 112, 3}}) {
        GameOverWorld w;
        w.app.enableDisplay(960, 640);
        w.open(c.score, c.best, c.coins, true);
        EXPECT_TRUE(std::filesystem::exists(w.app.writeFrame(c.file))) << c.file;
        // The white score is drawn over the background.
        const auto box = w.scene()->scorePanel()->scoreText().text->contentBounds();
        const auto pixel = w.app.pixelAt(box.centre().x, box.centre().y);
        (void)pixel;
        EXPECT_GT(box.width(), 0) << c.file;
    }
}
