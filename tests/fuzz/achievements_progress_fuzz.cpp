// The achievements' progress document: whatever the file holds, the engine starts, every
// configured achievement gets a record of the configuration's shape (entries of other
// configurations kept beside), and what start-up saves reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gvkit/AchievementRecords.hpp"
#include "gvkit/GVAchievementsManager.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "support/TestApp.hpp"

namespace {

testing_support::TestApp* app = nullptr;
std::filesystem::path documents;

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
    documents = app->documentsDirectory();
    // Every start saves the document, synced to disk: in memory where the machine has a memory
    // file system, so that thousands of inputs take seconds.
    if (std::filesystem::is_directory("/dev/shm")) {
        documents =
            std::filesystem::path("/dev/shm") / app->documentsDirectory().parent_path().filename();
        std::filesystem::create_directories(documents);
        app->runtime().service<platform::Folders>().setDocumentsDirectory(documents);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(documents, ignored);
        });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!app) LLVMFuzzerInitialize(nullptr, nullptr);
    const auto file = documents / gv::GVAchievementsManager::kFileName;
    std::filesystem::remove(file.string() + ".corrupt");
    platform::Files::writeText(file, std::string(reinterpret_cast<const char*>(data), size));
    gv::setGlobal("configGVAchievementsManager", configuration());

    auto manager = std::make_shared<gv::GVAchievementsManager>();
    manager->init();
    // Mending again finds only what is kept on purpose: entries the configuration no longer has.
    for (const auto& achievement : manager->achievements()) {
        const auto record =
            manager->progress()->table(gv::achievements::progressKey(achievement->get("id")));
        if (!record) std::abort();
        for (const auto& problem : gv::achievements::mendProgress(record, achievement)) {
            if (!problem.ends_with(" is gone")) std::abort();
        }
    }

    const auto saved = platform::Files::readText(file);
    const auto decoded = saved ? gv::json::decode(*saved) : std::nullopt;
    if (!decoded || !decoded->isTable()) std::abort();
    app->clearPrinted();
    return 0;
}
