// The rating prompt's status as the settings document holds it under "kGVRatingStatus": a value
// of any shape is read at a start, its counts and the date of the days trigger taken however far
// out of range they are, and the prompt is answered; the settings stay a record that can be
// saved, and the days trigger ends up holding a date the prompt can be measured against.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "gvkit/GVRating.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/StoreRating.hpp"
#include "support/TestApp.hpp"

namespace {

using gv::Table;
using gv::Value;

// Some wall clock of a start, in seconds since the epoch.
constexpr std::int64_t kFirstStart = 1'800'000'000;

struct World {
    World() {
        app.runtime().setService<platform::StoreRating>(
            std::make_shared<platform::RecordingStoreRating>(false));
        gv::setGlobal("GVStore", Table::of({{"google", true}}));
        gv::setGlobal("configGV",
                      Table::of({{"appstoreID", "123456"}, {"androidBundle", "org.example.game"}}));
        gv::setGlobal("configGVSettingsFile", Table::make());
        gv::setGlobal("configGVRating",
                      Table::of({{"daysToPrompt", 2},
                                 {"usesToPrompt", 3},
                                 {"customEvents", Table::of({{"show", Table::list({1, 2})}})}}));
        platform::require("gvkit.GVAnalytics");
        settings = platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
    }

    testing_support::TestApp app;
    std::shared_ptr<gv::GVSettingsFile> settings;
};

World& world() {
    static World instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& w = world();
    // The bytes stand where the settings document holds the status, under the document's limits.
    const auto document =
        gv::json::decode(std::string(R"({"kGVRatingStatus":)") +
                         std::string(reinterpret_cast<const char*>(data), size) + "}");
    const auto record = document ? document->toTable() : nullptr;
    if (!record) return 0;  // what holds no record is the document target's
    w.app.clearPrinted();
    w.settings->write(gv::GVRating::kStatusKey, record->get(gv::GVRating::kStatusKey));

    // A start; three days on, two rounds of a use and the game's own event, each prompt answered.
    w.app.clock().setEpochStart(kFirstStart);
    const auto rating = gv::GVRating::load();
    w.app.clock().setEpochStart(kFirstStart + 3 * 86'400);
    for (int button = 2; button <= 3; ++button) {
        rating->logEvent(gv::GVRating::kEventUses);
        rating->logEvent("show");
        while (w.app.alerts().press(button)) {
        }
    }

    const auto status = rating->status();
    if (!status) std::abort();
    // Read at the start, so even a game already rated holds no date of another kind.
    const auto days = status->get(gv::GVRating::kEventDays);
    if (!days.isNil() && !days.toTable()) std::abort();
    const auto settings = w.settings->get();
    if (!settings || gv::json::encode(Value(settings)).empty()) std::abort();
    return 0;
}
