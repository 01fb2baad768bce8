/*
 * Resolves dotted module names to JSON files and decodes them into values. The installed reader
 * passes each name to readDataModule, which checks it, maps it to a path, reads and decodes the
 * file, and finally adds functions to records that carry a sheet.
 */
#include "platform/display/DataModules.hpp"

#include <cctype>
#include <stdexcept>

#include "platform/core/Function.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

// Data module names are paths: letters, digits, "_", "-" and "." between parts, nothing else, so
// a name can never leave the resource folder.
bool isDataModuleName(const std::string& name) {
    // A dot at either end, like two dots in a row, would leave an empty path part once dots become
    // slashes.
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    char previous = 0;
    for (char c : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        const bool ok =
            std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        if (!ok || (c == '.' && previous == '.')) return false;
        previous = c;
    }
    return true;
}

// The functions are set on the shared table itself, so the caller's value sees them as well.
// Records without a `sheet` table stay as they are.
void addSheetOperations(const gv::TablePtr& record) {
    if (!record->table("sheet")) return;
    const std::weak_ptr<gv::Table> weak = record;
    // Called as record.getSheet() or record:getSheet(); the record is held weakly so that it does
    // not keep itself alive.
    record->set("getSheet", gv::makeFunction([weak](const gv::Args&) -> gv::Value {
                    auto self = weak.lock();
                    return self ? self->get("sheet") : gv::Value();
                }));
    record->set("getFrameIndex", gv::makeFunction([weak](const gv::Args& args) -> gv::Value {
                    auto self = weak.lock();
                    if (!self) return {};
                    const auto index = self->table("frameIndex");
                    if (!index) return {};
                    gv::Value name = gv::arg(args, 0);
                    // In a method-style call the record itself arrives first, so the name is the
                    // second argument.
                    if (name.isTable() && name.asTable() == self) name = gv::arg(args, 1);
                    return name.isString() ? index->get(name) : gv::Value();
                }));
}

}  // namespace

std::optional<gv::Value> readDataModule(Runtime& runtime, const std::string& name) {
    if (!isDataModuleName(name)) return std::nullopt;
    std::string relative = name;
    // The extension is appended after this loop so that its own dot survives: "a.b" becomes
    // "a/b.json".
    for (char& c : relative) {
        if (c == '.') c = '/';
    }
    const auto path = runtime.service<Folders>().pathForFile(relative + ".json");
    const auto text = Files::readText(path);
    // A missing file is an ordinary "not found", as is a malformed name; only a file that was read
    // but fails to decode throws.
    if (!text) return std::nullopt;
    std::string error;
    auto value = gv::json::decode(*text, &error);
    if (!value) {
        throw std::runtime_error("data module '" + name + "' (" + path.string() +
                                 ") is not valid JSON: " + error);
    }
    if (auto record = value->toTable()) addSheetOperations(record);
    return value;
}

void installDataModuleReader(Runtime& runtime) {
    // The reader keeps a reference to the runtime, so it must not be called after the runtime is
    // gone.
    runtime.modules().setDataReader(
        [&runtime](const std::string& name) { return readDataModule(runtime, name); });
}

}  // namespace platform
