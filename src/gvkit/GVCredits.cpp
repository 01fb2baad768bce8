/*
 * Keeps named counters in a document's record and saves it after changes. Adding and removing both
 * go through change, which reads the current number, applies a signed delta and stores the sum
 * through setCredits, where the choice to save is made.
 */
#include "gvkit/GVCredits.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

std::shared_ptr<GVCredits> GVCredits::load() {
    auto module = std::make_shared<GVCredits>();
    // Published before init, so the global is there even when init returns early for lack of
    // defaults.
    setGlobal("GVCredits", module);
    module->init();
    return module;
}

GVCredits::GVCredits() : document_("GVCredits", kFileName) {}

void GVCredits::init() {
    document_.record();
    const auto defaults = globalTable("configGVCredits");
    if (!defaults) {
        warn("GVCredits", "init", "configGVCredits not found!");
        return;
    }
    document_.mergeDefaults(defaults);
}

Value GVCredits::getCredits(const Value& name) {
    return document_.record()->get(name);
}

void GVCredits::setCredits(const Value& name, const Value& value, bool noSave) {
    document_.record()->set(name, value);
    if (!noSave) saveCredits();
}

double GVCredits::change(const char* operation, const Value& name, double delta, bool noSave) {
    const auto current = getCredits(name).toNumber();
    // An absent credit is an error and does not count as 0; the defaults or setCredits must
    // introduce it first.
    check(current.has_value(), "GVCredits", operation, "credits currentValue not found");
    const double updated = *current + delta;
    setCredits(name, updated, noSave);
    return updated;
}

double GVCredits::addCredits(const Value& name, std::optional<double> amount, bool noSave) {
    return change("addCredits", name, amount.value_or(1), noSave);
}

double GVCredits::removeCredits(const Value& name, std::optional<double> amount, bool noSave) {
    // The minus applies after value_or, so an absent amount gives -1. Removing 5 from 3 stores -2.
    return change("removeCredits", name, -amount.value_or(1), noSave);
}

void GVCredits::saveCredits() {
    document_.save();
}

}  // namespace gv
