// The database file "data.db" as the limited alerts find it: any bytes at all. The alerts load,
// register, show, reset and read back without a crash; when the file could not be used, its
// counts live in memory and the file is left exactly as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "gvkit/GVAlert.hpp"
#include "platform/sql/Database.hpp"
#include "support/TestApp.hpp"

namespace {

struct World {
    testing_support::TestApp app;
    std::filesystem::path file = app.temporaryDirectory() / "data.db";
};

World& world() {
    static World instance;
    return instance;
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove(w.file.string() + "-journal");
    {
        std::ofstream out(w.file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    bool inMemory = false;
    {
        auto database = std::make_shared<platform::Database>(w.file);
        // Speed only: no waiting for the disk between the many small writes.
        for (const char* pragma : {"PRAGMA synchronous = OFF", "PRAGMA journal_mode = MEMORY"}) {
            try {
                database->execute(pragma);
            } catch (const std::exception&) {
            }
        }
        gv::GVAlert alerts(database);
        inMemory = alerts.inMemory();
        // "Rate" is the title the seeds store; "New" is one they do not.
        for (const char* title : {"Rate", "New"}) {
            alerts.addAlert(title, "m", {"OK"}, {}, 3, 0);
            alerts.addTimeControledAlert(std::string(title) + " later", "m", {"OK"}, {}, 2, 60);
            alerts.displayAlert(title);
            alerts.displayAlert(std::string(title) + " later");
            alerts.getLastTimeDisplayed(title);
            alerts.dontShowAgain(title);
            alerts.displayAlert(title);
            alerts.resetAlert(title);
            alerts.displayAlert(title);
        }
    }
    w.app.clearPrinted();
    if (inMemory && contents(w.file) != bytes) std::abort();
    return 0;
}
