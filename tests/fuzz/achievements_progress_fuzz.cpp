// The achievements' progress document: whatever the file holds, the engine starts, every
// configured achievement gets a record of the configuration's shape, and what it saves reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "gvkit/AchievementRecords.hpp"
#include "gvkit/GVAchievementsManager.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "support/TestApp.hpp"

namespace {

testing_support::TestApp* app = nullptr;

gv::TablePtr condition(double value, bool cumulative, bool persists) {
    return gv::Table::of({{"value", value}, {"cumulative", cumulative}, {"persists", persists}});
}

gv::TablePtr configuration() {
    using gv::Table;
    return Table::of(
        {{"achievementsBufferSize", 3},
         {"achievements",
          Table::list({
              Table::of({{"id", "hoard"},
                         {"conditions", Table::of({{"coins", condition(10, true, true)},
                                                   {"gems", condition(3, true, false)}})}}),
              Table::of({{"conditions", Table::of({{"win", condition(1, false, false)}})},
                         {"sequentialConditions",
                          Table::list({Table::of({{"door", condition(1, false, false)}}),
                                       Table::of({{"key", condition(2, true, true)},
                                                  {"win", condition(1, false, false)}})})}}),
              Table::of({{"id", 10}, {"level", 1}}),
          })}});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app = new testing_support::TestApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!app) LLVMFuzzerInitialize(nullptr, nullptr);
    const auto file = app->documentsDirectory() / gv::GVAchievementsManager::kFileName;
    std::filesystem::remove(file.string() + ".corrupt");
    platform::Files::writeText(file, std::string(reinterpret_cast<const char*>(data), size));
    gv::setGlobal("configGVAchievementsManager", configuration());

    auto manager = std::make_shared<gv::GVAchievementsManager>();
    manager->init();
    for (const auto& achievement : manager->achievements()) {
        const auto record =
            manager->progress()->table(gv::achievements::progressKey(achievement->get("id")));
        if (!record || !gv::achievements::mendProgress(record, achievement).empty()) std::abort();
    }
    manager->postEvent("win", 1);
    manager->postEvent("coins", 4);

    const auto saved = platform::Files::readText(file);
    const auto decoded = saved ? gv::json::decode(*saved) : std::nullopt;
    if (!decoded || !decoded->isTable()) std::abort();
    app->clearPrinted();
    return 0;
}
