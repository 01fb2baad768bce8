#pragma once

#include <memory>
#include <string>

#include "../MenuSceneWorld.hpp"
#include "Screens/ScreenGameOver/ScreenGameOver.hpp"
#include "platform/services/SocialNetwork.hpp"

namespace menu_testing {

// The game-over scene of any started application and its three buttons.
class GameOverDriver {
public:
    explicit GameOverDriver(testing_support::TestApp& app) : app_(app) {}

    std::shared_ptr<zorvane::ScreenGameOver> scene() const {
        return sceneAs<zorvane::ScreenGameOver>(app_, kGameOver);
    }
    bool tapMenu() const { return tapOn(app_, *scene()->menuButton()); }
    bool tapRetry() const { return tapOn(app_, *scene()->retryButton()); }
    bool tapShare() const { return tapOn(app_, *scene()->shareButton()); }
    // The headline as shown (its white copy).
    std::string headline() const { return scene()->scorePanel()->headlineText().text->text(); }

private:
    testing_support::TestApp& app_;
};

// A started application with stand-ins for the home and play scenes and a recording social
// network, which opens the game-over scene as the play scene does after a round.
struct GameOverWorld : MenuSceneWorld {
    GameOverDriver driver{app};
    std::shared_ptr<platform::RecordingSocialNetwork> social =
        std::make_shared<platform::RecordingSocialNetwork>();

    GameOverWorld() {
        app.runtime().setService<platform::SocialNetwork>(social);
        scenes().gotoScene(kPlay);
        clearRecords();
    }

    // Opens the scene with the round's results; at once, or with the play scene's fade.
    void open(double score, double highscore, double coins, bool fade = false) {
        platform::SceneOptions options;
        if (fade) {
            options.effect = "fade";
            options.time = 500;
        }
        options.params =
            gv::Table::of({{"score", score}, {"highscore", highscore}, {"coins", coins}});
        scenes().gotoScene(kGameOver, options);
        app.advance(fade ? 550 : 20);
    }
    std::shared_ptr<zorvane::ScreenGameOver> scene() const { return driver.scene(); }
    double storedPlays() const { return storedSettings()->numberOr("totalPlay", -1); }
};

}  // namespace menu_testing
