#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Screens/ScreenGame/EnemyInfo.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/ImageSheet.hpp"

namespace zorvane {

// The character catalogue: every figure of a round as a template, listed by character id, and
// the three atlases the characters are drawn from. Built once when the module `Enemy` is loaded
// (its screen-metric destinations take the values of that moment) and never changed: callers get
// copies. The characters themselves are the `Enemy` objects (Enemy.hpp).
class EnemyCatalogue : public gv::Module {
public:
    // An atlas: its image sheet and its descriptor.
    struct Atlas {
        platform::ImageSheetPtr sheet;
        gv::TablePtr descriptor;
        // The index of a frame by name; nothing when the atlas lacks it.
        std::optional<std::size_t> frameIndex(const std::string& name) const;
    };

    EnemyCatalogue();
    // The loaded module, as the round's parts reach it.
    static std::shared_ptr<EnemyCatalogue> get();

    // A copy of one template of the id, drawn uniformly; nothing for an id the catalogue lacks.
    std::optional<EnemyInfo> sortItemInfo(std::string_view id) const;
    // A copy of the id's whole list, in order; nothing for an id the catalogue lacks.
    std::optional<std::vector<EnemyInfo>> itemInfo(std::string_view id) const;

    // The atlas of a character type: bombs and power-up men have their own, the rest share one.
    const Atlas& atlasFor(std::optional<int> enemyType) const;
    const Atlas& enemiesAtlas() const { return enemies_; }

    // The templates as they are built (for a fresh catalogue without loading artwork).
    static std::map<std::string, std::vector<EnemyInfo>, std::less<>> templates();

private:
    std::map<std::string, std::vector<EnemyInfo>, std::less<>> templates_;
    Atlas enemies_;
    Atlas bombs_;
    Atlas powerups_;
};

}  // namespace zorvane
