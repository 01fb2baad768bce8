/*
 * Chooses what appears on the play field and where. For a batch, a random draw picks a kind by
 * weight, the catalogue supplies an item of that kind, and the finished record goes into the
 * buffer inherited from GameStage. Static characters and moths skip the buffer: they are created
 * at once and appended to the stage's items. All of them need the controller, which is held
 * weakly, so each of these methods gives up when it is gone.
 */
#include "Screens/ScreenGame/ItemStage.hpp"

#include <cmath>

#include "Constants.hpp"
#include "Screens/ScreenGame/EnemyCatalogue.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "Screens/ScreenGame/MothZapper.hpp"

namespace zorvane {

std::shared_ptr<ItemStage> ItemStage::create(const gv::TablePtr& itemParams,
                                             platform::GroupPtr group, std::weak_ptr<Game> game) {
    auto stage = std::make_shared<ItemStage>(itemParams, std::move(group), std::move(game));
    // Runs once the object is complete and owned by a shared pointer, which shared_from_this() and
    // calls to the overrides need.
    stage->init();
    return stage;
}

// With weights 60, 25, 10 and 5, a draw of 70 leaves 10 after normal and -15 after special, so it
// is special. If the weights add up to 80, draws of 81 to 100 give nothing. Fractions of a weight
// are cut off, and a missing weight counts as 0.
std::optional<std::string> ItemStage::kindFor(long long r, const gv::TablePtr& probabilities) {
    for (const auto kind : {EnemyIdNormal, EnemyIdSpecial, EnemyIdBomb, enemyIdPowerup}) {
        r -= static_cast<long long>(probabilities ? probabilities->numberOr(kind, 0) : 0);
        if (r <= 0) return std::string(kind);
    }
    return std::nullopt;
}

void ItemStage::addItemParamsToBuffer() {
    const auto g = game();
    if (!g) return;
    const auto catalogue = EnemyCatalogue::get();
    const auto s = game::screen();
    std::vector<double> batchXs;
    for (int i = 0; i < frequencyItems(); ++i) {
        const auto kind = kindFor(game::randomInteger(1, 100), probabilities());
        auto info = kind ? catalogue->sortItemInfo(*kind) : std::nullopt;
        // A draw without a result still uses up its turn, so a batch can hold fewer items than
        // frequencyItems().
        if (!info) continue;
        SpawnRecord record;
        // Bombs stay visible in the dark: they live above the spotlit field.
        record.group = info->alwaysInFront ? platform::GroupPtr(g) : group();
        // By day, items other than bombs start 50 beyond the left or right edge, with equal
        // chance; bombs are placed inside the field in every mode.
        if (game::isDaytimeMode() && info->enemyType != kBombType) {
            record.x = game::randomInteger(1, 2) == 1 ? s.right + 50 : s.left - 50;
            record.y = static_cast<double>(game::randomInteger(50, s.height - 35)) + s.top;
        } else {
            auto drawX = [&] {
                return static_cast<double>(game::randomInteger(s.left + 60, s.left + s.width - 60));
            };
            double x = drawX();
            // Draws again until the place is far enough from all earlier ones in this batch. With
            // an offset of 80 and an item at 200, 250 is refused and 280 accepted.
            while (std::any_of(batchXs.begin(), batchXs.end(), [&](double other) {
                return std::abs(x - other) < minimumOffsetX();
            })) {
                x = drawX();
            }
            record.x = x;
            record.y = static_cast<double>(game::randomInteger(s.top + 70, s.bottom - 40));
        }
        // Places beyond the edges are noted as well, so a later bomb in the batch is compared with
        // them too.
        if (record.x) batchXs.push_back(*record.x);
        // Moved last, because the group and the position above still read from info.
        record.info = std::move(*info);
        addParamsToBuffer(std::move(record));
    }
}

void ItemStage::addStaticElements() {
    const auto g = game();
    const auto statics = EnemyCatalogue::get()->itemInfo(EnemyIdStatic);
    if (!g || !statics) return;
    const auto s = game::screen();
    for (std::size_t i = 0; i < statics->size(); ++i) {
        // Each further character is shifted by centerX. With left at 0 and centerX at 160, the
        // first lands in 50 to 110 and the second in 210 to 270, one in each half.
        const double x = static_cast<double>(game::randomInteger(s.left + 50, s.centerX - 50)) +
                         s.centerX * static_cast<double>(i);
        const double y = static_cast<double>(game::randomInteger(s.top + 70, s.bottom - 100));
        auto enemy = Enemy::create((*statics)[i], g, group(), x, y);
        appendItem(enemy);
        enemy->enemyAnimation();
    }
}

EnemyPtr ItemStage::addBoss() {
    const auto g = game();
    auto info = EnemyCatalogue::get()->sortItemInfo(enemyIdBoss);
    if (!g || !info) return nullptr;
    // No position: the moth starts at the origin of the controller's group, above the field.
    auto moth = Enemy::create(std::move(*info), g, g);
    // Appended before the zapper takes it, since the zapper later removes the moth through this
    // stage.
    appendItem(moth);
    // The credit is only looked at here, not spent. A moth taken by the zapper does not get its
    // own animation started.
    if (game::credit(kCreditBugRemover) > 0) {
        MothZapper::take(moth, std::static_pointer_cast<ItemStage>(shared_from_this()), g);
    } else {
        moth->enemyAnimation();
    }
    return moth;
}

void ItemStage::markEnemies(bool on) {
    // Works on a copy, so the loop is not disturbed if marking an enemy changes the stage's list.
    const auto snapshot = items();
    for (const auto& enemy : snapshot) enemy->markSelf(on);
}

}  // namespace zorvane
