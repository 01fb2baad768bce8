#pragma once

#include <memory>

#include "gvkit/GVDB.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// Named settings kept as text in the table "settings" (name TEXT PRIMARY KEY, value TEXT) of the
// shared database, seeded from the list `configGVSettings` of {key, defaultValue}. Keys and
// values always travel as bound parameters.
class GVSettingsDB : public Module {
public:
    // Loads GVDB and runs `init` once.
    static std::shared_ptr<GVSettingsDB> create();

    explicit GVSettingsDB(std::shared_ptr<GVDB> database);

    // Creates the table when absent and inserts every configured key that has no row yet.
    void init();
    // Updates the row of the key; never inserts. Debug builds report a key without a row.
    void save(const Value& key, const Value& value);
    // The stored text, nil with the error line for a key without a row.
    Value load(const Value& key);

private:
    bool hasRow(const Value& key);
    std::shared_ptr<GVDB> database_;
};

}  // namespace gv
