/*
 * Plays the scene in which a device drops in from the top edge, sparks, and removes a moth. take()
 * sets up the sprite and starts three tweens at once, and their times and delays alone keep the
 * steps in order. In milliseconds: the zapper descends from 0 to 800 and sparks, the moth arrives
 * and is removed at 1000, and the zapper withdraws from 1000 to 1500. The callbacks do the
 * switching and the clean-up.
 */
#include "Screens/ScreenGame/MothZapper.hpp"

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/ScreenGame/GameStage.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

namespace {

// Takes count neighbouring frames, starting at the index listed for firstFrame: index 5 and a
// count of 2 give 5 and 6. The frames must therefore lie next to each other in the sheet. An
// unknown name falls back to index 1.
platform::SpriteSequence sequence(const gv::TablePtr& descriptor, const std::string& name,
                                  const std::string& firstFrame, int count, double time,
                                  int loopCount) {
    platform::SpriteSequence s{name, {}, time, loopCount};
    const auto index = descriptor->table("frameIndex");
    const auto first = static_cast<std::size_t>(index ? index->numberOr(firstFrame, 1) : 1);
    for (int i = 0; i < count; ++i) s.frames.push_back(first + std::size_t(i));
    return s;
}

platform::TweenParams moveTo(double x, double y, double time) {
    platform::TweenParams params;
    params.properties = {{"x", x}, {"y", y}};
    params.time = time;
    return params;
}

}  // namespace

platform::SpritePtr MothZapper::take(const std::shared_ptr<Enemy>& moth,
                                     const std::shared_ptr<GameStage>& stage,
                                     const std::shared_ptr<Game>& game) {
    // Done first, so a tap cannot hit the moth while it is being carried.
    moth->stopTouches();
    const auto util = platform::requireAs<gv::GVUtil>("gvkit.GVUtil");
    const auto [sheet, descriptor] =
        util->newImageSheet(gv::Value(std::string(gameResourcesFolder) + "Boss-sheet.png"),
                            gv::Value(std::string(gameResourcesPath) + "Boss-sheet"));
    auto zapper =
        platform::display::newSprite(game, sheet,
                                     {sequence(descriptor, "00", "buzapper_00", 1, 10, 1),
                                      sequence(descriptor, "01", "buzapper_01", 2, 100, 0)});
    const auto s = game::screen();
    // The sprite is placed by its centre. At a height of 80 it starts 40 above the top edge, just
    // out of view, and comes to rest 40 below it, with its upper side on the edge.
    const double half = zapper->height() / 2;
    zapper->setPosition(s.centerX, s.top - half);

    auto& tweens = game::transitions();
    // The moth is carried to the zapper, then falls.
    auto carry = moveTo(s.centerX, s.top + 100, 1000);
    // The moth may have ended in some other way during the second it is carried, or the stage may
    // be gone; in either case nothing is removed.
    carry.onComplete = [weakMoth = std::weak_ptr<Enemy>(moth),
                        weakStage = std::weak_ptr<GameStage>(stage)] {
        const auto m = weakMoth.lock();
        const auto st = weakStage.lock();
        if (m && st && !m->destroyed()) st->removeItemOnUpdate(m);
    };
    // Moves the moth's sprite; the stage keeps the moth among its items until the callback asks
    // for its removal.
    tweens.to(moth->sprite(), carry);

    // The callbacks belong to tweens on this same sprite, so they hold it weakly and do not
    // prolong its life.
    const std::weak_ptr<platform::Sprite> weakZapper = zapper;
    // The zapper comes down and sparks ...
    auto down = moveTo(s.centerX, s.top + half, 800);
    // Sparking starts on arrival and lasts until the way up selects "00", about 200 ms later.
    down.onComplete = [weakZapper] {
        if (const auto z = weakZapper.lock()) {
            z->setSequence("01");
            z->play();
            game::playSound(kInsectDyingLightSound);
        }
    };
    tweens.to(zapper, down);
    // ... and goes back up, switched off, and away.
    auto up = moveTo(s.centerX, s.top - half, 500);
    // Must be longer than the 800 ms descent, or both tweens would move the zapper at once. At
    // 1000 it also matches the moment the moth arrives.
    up.delay = 1000;
    up.onStart = [weakZapper] {
        if (const auto z = weakZapper.lock()) {
            z->setSequence("00");
            z->play();
        }
    };
    up.onComplete = [weakZapper] {
        // Takes the sprite off the display once it is out of view; the caller has nothing to clean
        // up.
        if (const auto z = weakZapper.lock()) z->removeSelf();
    };
    tweens.to(zapper, up);
    return zapper;
}

}  // namespace zorvane
