/*
 * Builds a row of two-state sprites and plays the right sequence on each as the number of lives
 * changes. create() lays the row out from right to left with every mark full, and setLives() then
 * moves the count to its new value one mark at a time. Both rely on one rule: the first
 * currentCount_ marks are full and those after them are empty.
 */
#include "Screens/ScreenGame/HudLives.hpp"

#include <algorithm>
#include <cmath>

#include "gvkit/GVUtil.hpp"
#include "platform/display/Display.hpp"

namespace zorvane {

namespace {

// The frames of one or more names as a sequence record.
gv::TablePtr sequence(const gv::TablePtr& info, const char* name,
                      std::initializer_list<gv::Value> frameNames, std::optional<double> time) {
    auto record = gv::Table::of({
        {"name", name},
        {"frames", gv::GVUtil::frameIndexesFromImageSheetByName(info, gv::Table::list(frameNames))},
        {"loopCount", 1},
    });
    // The two still sequences pass no time, and their records then have no such entry.
    if (time) record->set("time", *time);
    return record;
}

}  // namespace

void HudLives::Mark::setIsFull(bool full, bool instant) {
    // The state starts out unset, which equals neither true nor false, so the first call always
    // plays a sequence.
    if (isFull == full) return;
    isFull = full;
    const char* name = full ? (instant ? "error_off" : "FillHeartAnimated")
                            : (instant ? "error_on" : "EmptyHeartAnimated");
    sprite->setSequence(name);
    sprite->play();
}

std::shared_ptr<HudLives> HudLives::create(const platform::ImageSheetPtr& sheet,
                                           const gv::TablePtr& info, int count) {
    auto row = std::shared_ptr<HudLives>(new HudLives());
    const auto sequences = gv::Table::list({
        sequence(info, "error_on", {"error_on"}, std::nullopt),
        sequence(info, "error_off", {"error_off"}, std::nullopt),
        sequence(info, "EmptyHeartAnimated", {"error_on", "error_on", "error_on", "error_on"}, 500),
        sequence(info, "FillHeartAnimated", {"error_off"}, 500),
    });
    double x = 0;
    for (int i = 0; i < count; ++i) {
        Mark mark{platform::display::newSprite(row, sheet, sequences), std::nullopt};
        // Only the marks after the first move left by a width: at a width of 30 they stand at 0,
        // -30 and -60.
        if (i > 0) x -= mark.sprite->width();
        mark.sprite->setPosition(x, 0);
        mark.setIsFull(true, true);
        row->hearts_.push_back(std::move(mark));
    }
    // Matches the marks just filled; setLives() works from this count and does not look at the
    // marks themselves.
    row->currentCount_ = count;
    return row;
}

void HudLives::setLives(double n) {
    // Rounds down before limiting: in a row of three, 2.7 gives 2, -1 gives 0 and 5 gives 3.
    const int lives =
        static_cast<int>(std::clamp(std::floor(n), 0.0, static_cast<double>(count())));
    // At most one of the two loops runs. Going from 1 to 3 fills index 1, then 2.
    while (currentCount_ < lives) {
        ++currentCount_;
        hearts_[static_cast<std::size_t>(currentCount_ - 1)].setIsFull(true, false);
    }
    // The mark is emptied before the count drops, so going from 3 to 1 empties index 2, then 1.
    while (lives < currentCount_) {
        hearts_[static_cast<std::size_t>(currentCount_ - 1)].setIsFull(false, false);
        --currentCount_;
    }
}

}  // namespace zorvane
