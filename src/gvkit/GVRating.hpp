#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/services/ServiceSettings.hpp"

namespace gv {

class GVSettingsFile;

// Asks the player to rate the game. It counts application starts and resumes ("kEventUses"),
// the days since the first start ("kEventDays") and the game's own events, and offers a
// three-button alert when a threshold of `configGVRating` is met, until the player has rated or
// declined for good. The status lives in the settings under "kGVRatingStatus".
class GVRating : public Module {
public:
    static constexpr const char* kStatusKey = "kGVRatingStatus";
    static constexpr const char* kApplicationRated = "kApplicationRated";
    static constexpr const char* kRatingCanceled = "kRatingCanceled";
    static constexpr const char* kEventDays = "kEventDays";
    static constexpr const char* kEventUses = "kEventUses";
    // The Amazon store's web address, opened where its popup is missing.
    static constexpr platform::SettingDefinition kAmazonStoreHost{"amazonStoreHost",
                                                                  "https://store.amazon.invalid"};

    // Makes the module, publishes it as `GVRating` and runs `init`.
    static std::shared_ptr<GVRating> load();

    // Creates the status when there is none, starts the day trigger and counts the uses.
    void init();
    // Sets (with a value) or counts the event, then checks the triggers; the trigger that fired.
    std::optional<std::string> logEvent(const std::string& name,
                                        std::optional<double> value = std::nullopt);
    void displayRateAlert(const std::string& trigger);
    void rate();
    void cancelRate();
    void reset();
    void resetEvent(const std::string& name);
    void resetDaysEvent();

    // The live status record.
    TablePtr status();

private:
    std::optional<std::string> checkTriggers();
    bool daysTriggerDue();
    bool isDone();
    void answer(const std::string& trigger, int button);
    void saveStatus();

    std::shared_ptr<GVSettingsFile> settings_;
    TablePtr config_;
    FunctionPtr systemListener_;
};

}  // namespace gv
