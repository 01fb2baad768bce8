// The stored records of the progression counters: a settings value of any shape under the keys
// of a trials counter (both versions), a player level and a level list is read without a crash,
// mended where it is of the wrong shape, and leaves the settings document savable; the counters
// then answer their queries. The one refusal allowed is a threshold asked for too far beyond the
// thresholds known.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVGameLevelsManager.hpp"
#include "gvkit/GVPlayerLevelManager.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTrialsManager.hpp"
#include "gvkit/old/GVTrialsManager-v1.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

namespace {

using gv::Table;
using gv::TablePtr;
using gv::Value;

constexpr const char* kKeys[] = {"kTrialsManagerDefaultKey", "kTrialsManagerKey",
                                 "GVPlayerLevelManager", "GVGameLevelsManager"};

struct World {
    World() {
        gv::setGlobal("kCreditTrial", "kCreditTrial");
        gv::setGlobal("configGVCredits", Table::of({{"kCreditTrial", 0}}));
        gv::setGlobal("configGVSettingsFile", Table::make());
        settings = platform::requireAs<gv::GVSettingsFile>("gvkit.GVSettingsFile");
        credits = platform::requireAs<gv::GVCredits>("gvkit.GVCredits");
        trials = platform::requireAs<gv::GVTrialsManager>("gvkit.GVTrialsManager");
        oldTrials = platform::requireAs<gv::GVTrialsManagerV1>("gvkit.old.GVTrialsManager-v1");
        levels = platform::requireAs<gv::GVPlayerLevelManager>("gvkit.GVPlayerLevelManager");
        lists = platform::requireAs<gv::GVGameLevelsManager>("gvkit.GVGameLevelsManager");
    }

    testing_support::TestApp app;
    std::shared_ptr<gv::GVSettingsFile> settings;
    std::shared_ptr<gv::GVCredits> credits;
    std::shared_ptr<gv::GVTrialsManager> trials;
    std::shared_ptr<gv::GVTrialsManagerV1> oldTrials;
    std::shared_ptr<gv::GVPlayerLevelManager> levels;
    std::shared_ptr<gv::GVGameLevelsManager> lists;
};

World& world() {
    static World instance;
    return instance;
}

bool finite(const TablePtr& record, const char* field) {
    const auto value = record ? record->number(field) : std::nullopt;
    return value && std::isfinite(*value);
}

void exercise(World& w) {
    const auto trials = w.trials->newManager();
    trials->init();
    trials->check();
    trials->timeToUpdate();
    w.oldTrials->init();
    w.oldTrials->check();

    const auto player = w.levels->newManager();
    player->getLevel();
    player->isMaxed();
    player->getExperienceToLevelUp();

    const auto list = w.lists->newManager(
        Table::of({{"levels", Table::list({Table::of({{"name", "a"}}),
                                           Table::of({{"name", "b"}, {"locked", true}})})}}));
    list->getLevel();
    list->goToNextLevel(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto stored = gv::json::decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!stored) return 0;  // the settings document itself refuses it
    World& w = world();
    for (const char* key : kKeys) {
        const auto table = stored->toTable();
        w.settings->write(key, table ? Value(gv::GVTable::copy(table)) : *stored, true);
    }
    w.credits->setCredits("kCreditTrial", 0, true);
    try {
        exercise(w);
    } catch (const gv::AssertionError& e) {
        if (std::string(e.what()).find("lies more than") == std::string::npos) std::abort();
    }
    w.app.clearPrinted();

    // Whatever was stored, the records are whole again and the settings can be written.
    const auto record = [&](const char* key) { return w.settings->read(key).toTable(); };
    if (!finite(record("kTrialsManagerDefaultKey"), "lastUpdateTime")) std::abort();
    if (!finite(record("kTrialsManagerKey"), "lastUpdateTime")) std::abort();
    for (const char* field : {"currentLevel", "currentExperience", "currentExperienceDelta",
                              "experienceDeltaToLevelUp"}) {
        if (!finite(record("GVPlayerLevelManager"), field)) std::abort();
    }
    if (!finite(record("GVGameLevelsManager"), "currentLevel")) std::abort();
    try {
        gv::json::encode(w.settings->get());
    } catch (const gv::AssertionError&) {
        std::abort();
    }
    return 0;
}
