#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gvkit/DocumentFile.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVSettingsFile;

// The objective engine. Achievements are configured in `configGVAchievementsManager` (the list
// itself, or a table with `achievements`, and `achievementsBufferSize`); each belongs to a level
// and is completed by conditions on named game events: plain conditions in any order and stages
// one after the other. A buffer holds the not yet completed achievements of the current level;
// every posted event updates those that use its name. Completions and level advances are
// announced as the engine-wide event "achievements" (phases "completed" and "levelup").
//
// Progress lives in "GVAchievementsManagerFile.json", keyed by the text of each achievement's id.
// It is saved at start-up, on `reset`, on every suspend and exit, when an achievement is opened,
// before a completion is announced, and by the end of the frame in which a persisting condition
// changed. Other progress lives in memory until then; start-up cleans it anyway. The current level
// is kept in the settings under "GVAchievementsManagerCurrentLevel" (`kCurrentLevelKey`).
class GVAchievementsManager : public Module {
public:
    static constexpr const char* kFileName = "GVAchievementsManagerFile.json";
    static constexpr const char* kCurrentLevelKey = "GVAchievementsManagerCurrentLevel";
    static constexpr const char* kEventName = "achievements";

    // The buffered achievements, in list order, and for each condition name the buffered
    // achievements that use it (each once, in buffer order).
    struct CurrentAchievements {
        std::vector<TablePtr> buffer;
        std::unordered_map<std::string, std::vector<TablePtr>> index;
    };

    // Makes the module, publishes `kCurrentLevelKey` and runs `init`.
    static std::shared_ptr<GVAchievementsManager> load();

    GVAchievementsManager();

    // Takes the configuration, gives every achievement its id and a progress record, cleans and
    // saves the progress and reads the current level. A duplicate id or a condition that names no
    // evaluator stops it with an assertion.
    void init();
    // Updates the buffered achievements that use the event's name with its `value` and completes
    // those whose conditions are all met, in one "completed" event.
    void postEvent(const std::string& name, const TablePtr& parameters);
    void postEvent(const std::string& name, double value);
    // Forgets all progress and returns to level 0.
    void reset();
    // Starts every condition that does not persist again. Does not save.
    void clean();

    // The stored level; stores 0 when there is none.
    double getCurrentLevel();
    void setCurrentLevel(std::optional<double> level);
    // Advances one level when every achievement of the current level is completed. The buffer
    // stays as it is: call `updateCurrentAchievements` to take the new level's achievements.
    void updateLevel();

    std::vector<TablePtr> getAchievementsForLevel(double level) const;
    // Builds the buffer when there is none, or anew when refresh is true.
    CurrentAchievements getCurrentAchievements(bool refresh = false);
    std::vector<TablePtr> getCurrentCompletedAchievements();
    void updateCurrentAchievements();

    static double getConditionCompletePercent(const TablePtr& condition, const TablePtr& progress);
    static double getConditionsCompletePercent(const TablePtr& conditions,
                                               const TablePtr& progress);
    static double getSequentialConditionsCompletePercent(const TablePtr& stages,
                                                         const TablePtr& progress);
    double getAchievementCompletePercent(const TablePtr& achievement);
    // The same, counting only the conditions that persist.
    double getPersistAchievementCompletePercent(const TablePtr& achievement);

    // Completes a configured achievement at once; one already completed is left alone.
    void forceCompleteAchievement(const TablePtr& achievement);
    // Travels as `showBanner` in every "completed" event.
    void setShowBanner(bool flag) { showBanner_ = flag; }
    bool showBanner() const { return showBanner_; }

    // The configured achievements, and the live progress records by key.
    const std::vector<TablePtr>& achievements() const { return achievements_; }
    const TablePtr& progress();

private:
    struct Active {
        TablePtr definition;
        TablePtr progress;
    };

    void takeConfiguration();
    void validate() const;
    void buildBuffer();
    bool update(const Active& active, const std::string& name, double value);
    void complete(const std::vector<Active>& completed);
    void saveProgress();
    TablePtr progressOf(const TablePtr& achievement);
    void dispatch(const TablePtr& event);

    DocumentFile document_;
    std::shared_ptr<GVSettingsFile> settings_;
    bool configured_ = false;
    std::vector<TablePtr> achievements_;
    std::optional<double> bufferSize_;
    bool built_ = false;
    std::vector<Active> buffer_;
    std::unordered_map<std::string, std::vector<Active>> index_;
    bool showBanner_ = true;
    // A persisting condition changed since the last save.
    bool unsaved_ = false;
};

}  // namespace gv
