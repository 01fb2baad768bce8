/*
 * Holds the settings as one record in memory, backed by a document file. Loading publishes the
 * module and merges the configured defaults, and later reads and writes go through that same
 * record.
 */
#include "gvkit/GVSettingsFile.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

std::shared_ptr<GVSettingsFile> GVSettingsFile::load() {
    auto module = std::make_shared<GVSettingsFile>();
    setGlobal("GVSettingsFile", module);
    module->init();
    return module;
}

GVSettingsFile::GVSettingsFile() : document_("GVSettingsFile", kFileName) {}

const TablePtr& GVSettingsFile::get() {
    return document_.record();
}

void GVSettingsFile::save() {
    document_.save();
}

void GVSettingsFile::init() {
    get();
    // Without a defaults table the record stays as it was loaded, and reading and writing still
    // work.
    const auto defaults = globalTable("configGVSettingsFile");
    if (!defaults) {
        warn("GVSettingsFile", "init", "configGVSettingsFile not found!");
        return;
    }
    document_.mergeDefaults(defaults);
}

void GVSettingsFile::write(const Value& key, const Value& value, bool noSave) {
    get()->set(key, value);
    // Several writes can be grouped by passing noSave and calling save once at the end.
    if (!noSave) save();
}

Value GVSettingsFile::read(const Value& key) {
    return get()->get(key);
}

}  // namespace gv
