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

const TablePtr& DocumentFile::State::load() {
    if (record) return record;
    if (auto table = files->read(fileName).toTable()) {
        record = table;
        return record;
    }
    record = Table::make();
    // The file has text that is no record: keep it for the player instead of overwriting it.
    if (auto text = files->text(fileName); text && !text->empty()) {
        if (auto aside = files->keepAside(fileName)) {
            warn(module, "load",
                 fileName + " does not hold a JSON record; it is kept as " + *aside +
                     " and the document starts empty.");
        } else {
            warn(module, "load",
                 fileName +
                     " does not hold a JSON record and could not be kept aside; the "
                     "document starts empty.");
        }
    }
    return record;
}

void DocumentFile::mergeDefaults(const TablePtr& defaults) {
    GVTable::insertDefaultKeys(record(), defaults);
    save();
}

}  // namespace gv
