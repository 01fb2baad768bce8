#pragma once

#include <memory>
#include <string>

#include "gvkit/GVTableToFile.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// One JSON document of the documents folder held in memory as a record: loaded at the first use,
// written whole on save, and saved again when the application is suspended or exits.
//
// Damage never costs what the file holds: a file that holds no record (not JSON, nested too
// deeply, too large, no regular file) is kept aside (renamed with ".corrupt") rather than
// overwritten; a file that cannot be read is left as it is and never saved over during the run.
// Either way the run goes on with the record in memory.
class DocumentFile {
public:
    // `module` names the owner in warnings.
    DocumentFile(std::string module, std::string fileName);
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // The live record, loaded when it is not in memory yet.
    const TablePtr& record();
    // Writes the record; false (with a warning naming the file) when it could not be written,
    // and false without one while the file must not be written over.
    bool save();
    // Fills the record's missing keys from the defaults (nested records key by key) and saves. A
    // stored value of another kind than its default (text where a number belongs) is reported and
    // takes the default; the rest of the record stays.
    void mergeDefaults(const TablePtr& defaults);

private:
    struct State {
        std::string module;
        std::string fileName;
        std::shared_ptr<GVTableToFile> files;
        TablePtr record;
        // False when the file was there but could not be read.
        bool mayWrite = true;
        const TablePtr& load();
        bool save();
        void setAside(const std::string& problem);
        void replaceWrongKinds(const TablePtr& stored, const TablePtr& defaults,
                               const std::string& path);
    };
    // Shared with the suspend listener, which holds it weakly.
    std::shared_ptr<State> state_;
    FunctionPtr saveOnSuspend_;
};

}  // namespace gv
