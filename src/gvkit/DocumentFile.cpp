/*
 * Loads a JSON file into a table on first use and writes that table back on request, on suspend
 * and on exit. All the working data sits in a shared State, so the system listener can save
 * without referring to the DocumentFile itself. What load finds decides whether the file is used,
 * moved aside or barred from later writes through mayWrite.
 */
#include "gvkit/DocumentFile.hpp"

#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

DocumentFile::DocumentFile(std::string module, std::string fileName)
    : state_(std::make_shared<State>()) {
    state_->module = std::move(module);
    state_->fileName = std::move(fileName);
    state_->files = platform::requireAs<GVTableToFile>("gvkit.GVTableToFile");
    if (!state_->files) state_->files = std::make_shared<GVTableToFile>();
    // Holding the state weakly lets it die with its owner; an event arriving afterwards finds
    // nothing to save.
    saveOnSuspend_ = makeFunction([weak = std::weak_ptr<State>(state_)](const Args& args) {
        const auto event = arg(args, 0).toTable();
        const auto type = event ? event->stringOr("type", "") : "";
        auto state = weak.lock();
        if (state && (type == "applicationSuspend" || type == "applicationExit")) state->save();
        return Value();
    });
    platform::Runtime::current().events().addEventListener("system", saveOnSuspend_);
}

DocumentFile::~DocumentFile() {
    // The runtime may already be gone when this object is destroyed, and then there is no listener
    // list to leave.
    if (auto* runtime = platform::Runtime::currentOrNull()) {
        runtime->events().removeEventListener("system", saveOnSuspend_);
    }
}

const TablePtr& DocumentFile::record() {
    return state_->load();
}

bool DocumentFile::save() {
    return state_->save();
}

bool DocumentFile::State::save() {
    return mayWrite && files->write(load(), fileName);
}

const TablePtr& DocumentFile::State::load() {
    using Outcome = GVTableToFile::Document::Outcome;
    if (record) return record;
    const auto document = files->readDocument(fileName);
    if (auto table = files->valueOf(fileName, document).toTable()) {
        record = table;
        return record;
    }
    record = Table::make();
    switch (document.outcome) {
        // A file that does not exist yet is normal: no warning is given and mayWrite stays true,
        // so a save can create it.
        case Outcome::Missing:
            break;
        case Outcome::Unreadable:
            mayWrite = false;
            warn(module, "load",
                 fileName + " cannot be read (" + document.reason +
                     "); it is left as it is, the document starts empty and is not saved "
                     "over it.");
            break;
        // Valid JSON can land here too: a file holding just 5 decodes, but it is not a table.
        case Outcome::Decoded:
        case Outcome::Malformed:
            setAside(fileName + " does not hold a JSON record");
            break;
    }
    return record;
}

// Keeps the file for the player instead of overwriting it.
void DocumentFile::State::setAside(const std::string& problem) {
    if (auto aside = files->keepAside(fileName)) {
        warn(module, "load",
             problem + "; it is kept as " + *aside + " and the document starts empty.");
    } else {
        // Saving now would destroy it: leave it in place and keep the record in memory only.
        mayWrite = false;
        warn(module, "load",
             problem +
                 " and could not be kept aside; the document starts empty and is not "
                 "saved over it.");
    }
}

// Walks the defaults, not the stored record, so stored keys without a default are left untouched.
// The path grows with each nested table, so a warning names the whole route to the value.
void DocumentFile::State::replaceWrongKinds(const TablePtr& stored, const TablePtr& defaults,
                                            const std::string& path) {
    for (const auto& [key, fallback] : defaults->entries()) {
        const Value current = stored->get(key);
        const std::string name = path + (path.empty() ? "" : ".") + key.describe();
        if (current.isNil()) continue;
        if (current.kind() != fallback.kind()) {
            warn(module, "load",
                 fileName + ": \"" + name + "\" holds a " + current.kindName() + " where a " +
                     fallback.kindName() + " belongs; it takes its default.");
            // Setting nil drops the key, which makes it count as missing when the defaults are
            // inserted.
            stored->set(key, Value());
        } else if (fallback.isTable()) {
            replaceWrongKinds(current.asTable(), fallback.asTable(), name);
        }
    }
}

void DocumentFile::mergeDefaults(const TablePtr& defaults) {
    // Wrong kinds must go first, because inserting defaults fills only missing keys. With a
    // default volume of 1, a stored "loud" is dropped here and then becomes 1.
    state_->replaceWrongKinds(record(), defaults, "");
    GVTable::insertDefaultKeys(record(), defaults);
    save();
}

}  // namespace gv
