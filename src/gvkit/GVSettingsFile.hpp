#pragma once

#include <memory>

#include "gvkit/DocumentFile.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// The settings document: a key/value record kept in "GVSettingsFile.json" in the documents
// folder. Published as `GVSettingsFile` when it loads (and by the library loader as
// `GVSettings`); saved on every change unless deferred, and on every suspend and exit.
class GVSettingsFile : public Module {
public:
    static constexpr const char* kFileName = "GVSettingsFile.json";

    // Makes the module, publishes it and runs `init`.
    static std::shared_ptr<GVSettingsFile> load();

    GVSettingsFile();

    // The settings record itself, loaded when it is not in memory.
    const TablePtr& get();
    // Writes the record to the file.
    void save();
    // Fills the missing keys from `configGVSettingsFile` and saves.
    void init();
    // Stores the value under the key (nil removes it); saves unless noSave.
    void write(const Value& key, const Value& value, bool noSave = false);
    // The live value stored under the key.
    Value read(const Value& key);

private:
    DocumentFile document_;
};

}  // namespace gv
