#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/display/Sprite.hpp"

namespace zorvane {

// The head-up display's row of error marks, one per life. Mark 1 is the rightmost, each next one
// lies to the left of the one before; a mark is full while its life is there ("error_off") and
// lit once it is lost ("error_on"). So the first life lost lights the leftmost mark and a regained
// life clears the one lit last.
class HudLives : public platform::Group {
public:
    // One mark: a sprite of the HUD atlas and the state it shows.
    struct Mark {
        platform::SpritePtr sprite;
        std::optional<bool> isFull;

        // Plays "error_off" (full, instant), "FillHeartAnimated" (full), "error_on" (empty,
        // instant) or "EmptyHeartAnimated" (empty); a repeated state changes nothing.
        void setIsFull(bool full, bool instant);
    };

    // `count` marks from the atlas (its descriptor `info`), all full at once.
    static std::shared_ptr<HudLives> create(const platform::ImageSheetPtr& sheet,
                                            const gv::TablePtr& info, int count);

    // Shows n lives, n clamped to 0..count, changing one mark at a time.
    void setLives(double n);

    int count() const { return static_cast<int>(hearts_.size()); }
    int currentCount() const { return currentCount_; }
    // The marks, first (rightmost) to last.
    const std::vector<Mark>& hearts() const { return hearts_; }

private:
    HudLives() = default;

    std::vector<Mark> hearts_;
    int currentCount_ = 0;
};

}  // namespace zorvane
