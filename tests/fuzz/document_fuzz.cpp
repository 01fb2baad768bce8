// A stored document as a damaged disk or a hand edit leaves it: the bytes of the settings file are
// read at a start, set aside when they hold no JSON record, mended where a value is of the wrong
// kind, migrated from whatever data version they hold, and saved back. Nothing the file held is
// lost: either the copy set aside holds it byte for byte, or the saved document keeps every key.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVVersion.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/files/Files.hpp"
#include "support/TestApp.hpp"

namespace {

using gv::Table;
using gv::TablePtr;
using gv::Value;

constexpr double kConfiguredVersion = 3;

struct World {
    World() {
        // One migration step of its own, at version 2; the others pass without one.
        const auto steps =
            Table::of({{"ok", gv::makeFunction([](const gv::Args&) { return Value(true); })}});
        app.runtime().modules().add("fuzz.Steps", [steps] { return Value(steps); });
    }
    void configure() const {
        gv::setGlobal("configGVSettingsFile",
                      Table::of({{"firstPlay", true},
                                 {"totalPlay", 0},
                                 {"selectedGame", 1},
                                 {"nested", Table::of({{"a", 1}, {"b", "x"}})}}));
        gv::setGlobal(
            "configGVVersion",
            Table::of({{"version", kConfiguredVersion},
                       {"fixtures",
                        Table::of({{2, Table::of({{"module", "fuzz.Steps"}, {"load", "ok"}})}})}}));
    }
    std::filesystem::path file(const std::string& name) const {
        return app.documentsDirectory() / name;
    }

    testing_support::TestApp app;
};

World& world() {
    static World instance;
    return instance;
}

// The kind every default key must hold after the load.
bool holdsDefaults(const TablePtr& record) {
    const auto nested = record->table("nested");
    return record->get("firstPlay").isBoolean() && record->get("totalPlay").isNumber() &&
           record->get("selectedGame").isNumber() && nested && nested->get("a").isNumber() &&
           nested->get("b").isString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& w = world();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(w.app.documentsDirectory())) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    w.configure();
    if (platform::Files::writeText(w.file(gv::GVSettingsFile::kFileName), bytes)) std::abort();

    // A start: the settings load and take their defaults, then the data version moves on.
    auto settings = std::make_shared<gv::GVSettingsFile>();
    settings->init();
    gv::GVVersion(settings).init();

    const auto& record = settings->get();
    if (!record || !holdsDefaults(record)) std::abort();
    const auto version = record->get(gv::GVVersion::kSettingsKey).toNumber();
    if (!version || *version < kConfiguredVersion) std::abort();

    // What was read is on the disk still: set aside whole, or saved back with all its keys.
    const auto saved = platform::Files::readText(w.file(gv::GVSettingsFile::kFileName));
    const auto savedValue = saved ? gv::json::decode(*saved) : std::nullopt;
    const auto savedRecord = savedValue ? savedValue->toTable() : nullptr;
    if (!savedRecord) std::abort();  // every save must succeed
    const auto aside = platform::Files::readText(w.file("GVSettingsFile.json.corrupt"));
    if (aside) {
        if (*aside != bytes) std::abort();
        return 0;
    }
    const auto read = gv::json::decode(gv::validUtf8(bytes));
    const auto readRecord = read ? read->toTable() : nullptr;
    if (!readRecord) return 0;  // no text at all: nothing to keep
    for (const auto& key : readRecord->keys()) {
        // The saved document holds each key still; a list's indexes come back as their texts, as
        // JSON objects have text keys only.
        if (!savedRecord->has(key) && !savedRecord->has(Value(key.describe()))) std::abort();
    }
    return 0;
}
