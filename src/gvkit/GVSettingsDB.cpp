/*
 * Keeps named settings as text rows in the shared database. Creating the module makes the table
 * and seeds it from the configured list, after which save changes existing rows and load reads
 * them. Keys pass through the same text conversion everywhere, so the number 3 and the string "3"
 * name the same row.
 */
#include "gvkit/GVSettingsDB.hpp"

#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

// Keys and values are stored as their text form: 3 is "3", true is "true".
Value asText(const Value& v) {
    // Nil is passed on as nil, so it is not turned into a text that describes it.
    if (v.isNil() || v.isString()) return v;
    return v.describe();
}

void reportMissing(const Value& key) {
    platform::print("ERROR: [GVSettings DB] Key: " + asText(key).describe() +
                    " not found. Verify config file.");
}

bool debugBuild() {
    const auto config = globalTable("configGV");
    return config && config->truthy("debug");
}

}  // namespace

std::shared_ptr<GVSettingsDB> GVSettingsDB::create() {
    auto module = std::make_shared<GVSettingsDB>(platform::requireAs<GVDB>("gvkit.GVDB"));
    module->init();
    return module;
}

GVSettingsDB::GVSettingsDB(std::shared_ptr<GVDB> database) : database_(std::move(database)) {
    if (!database_) database_ = GVDB::load();
}

void GVSettingsDB::init() {
    auto& db = database_->connection();
    db.execute("CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT)");
    const auto entries = globalTable("configGVSettings");
    if (!entries) return;
    // One prepared statement serves the whole list, which is why it is reset before each new pair
    // is bound.
    auto insert = db.prepare("INSERT INTO settings (name, value) VALUES (?, ?)");
    for (std::size_t i = 1; i <= entries->length(); ++i) {
        const auto entry = entries->at(i).toTable();
        if (!entry) continue;
        // An existing row refuses the insert through its primary key; the stored value stays.
        insert.reset();
        insert.bind(1, asText(entry->get("key"))).bind(2, asText(entry->get("defaultValue")));
        insert.step();
    }
}

bool GVSettingsDB::hasRow(const Value& key) {
    return !database_->connection()
                .query("SELECT 1 FROM settings WHERE name = ?", {asText(key)})
                .empty();
}

void GVSettingsDB::save(const Value& key, const Value& value) {
    database_->connection().execute("UPDATE settings SET value = ? WHERE name = ?",
                                    {asText(value), asText(key)});
    // An UPDATE that matches no row succeeds silently, so a second query is needed to notice an
    // unknown key; only debug builds pay for it.
    if (debugBuild() && !hasRow(key)) reportMissing(key);
}

Value GVSettingsDB::load(const Value& key) {
    const auto rows =
        database_->connection().query("SELECT value FROM settings WHERE name = ?", {asText(key)});
    if (rows.empty()) {
        reportMissing(key);
        return {};
    }
    return asText(rows[0][0]);
}

}  // namespace gv
