#include "gvkit/GVVersion.hpp"

#include <cmath>
#include <optional>

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {
constexpr const char* kModule = "GVVersion";
}

std::shared_ptr<GVVersion> GVVersion::load() {
    setGlobal("kGVVersionNumber", kSettingsKey);
    return std::make_shared<GVVersion>(platform::requireAs<GVSettingsFile>("gvkit.GVSettingsFile"));
}

GVVersion::GVVersion(std::shared_ptr<GVSettingsFile> settings) : settings_(std::move(settings)) {
    check(settings_ != nullptr, kModule, "load", "GVSettingsFile not found!");
}

void GVVersion::init() {
    const auto config = globalTable("configGVVersion");
    check(config != nullptr, kModule, "init", "configGVVersion not found!");
    if (settings_->read(kSettingsKey).isNil()) {
        setVersion(config->get("version"));
    } else {
        forwardToVersion(config->get("version"));
    }
}

namespace {

// Beyond 2^53 a double no longer holds every whole number, so counting up stops working there.
constexpr double kLargestVersion = 9007199254740992.0;

// The stored version as a whole number; anything else is reported and counts as version 0, the
// one before the first fixture.
double storedVersion(const Value& stored) {
    if (const auto n = stored.toNumber();
        n && *n == std::floor(*n) && std::fabs(*n) <= kLargestVersion) {
        return *n;
    }
    warn(kModule, "forwardToVersion",
         "stored version " +
             (stored.isNumber() ? stored.describe() : std::string("of kind ") + stored.kindName()) +
             " is no whole number in range; it counts as version 0!");
    return 0;
}

// The first version above `current` and up to `goal` that has a fixture of its own.
std::optional<double> nextFixture(const TablePtr& fixtures, double current, double goal) {
    std::optional<double> next;
    if (!fixtures) return next;
    for (const auto& [key, entry] : fixtures->entries()) {
        const auto k = key.toNumber();
        if (!k || !entry.isTable() || *k != std::floor(*k) || *k <= current || *k > goal) continue;
        if (!next || *k < *next) next = *k;
    }
    return next;
}

}  // namespace

void GVVersion::forwardToVersion(const Value& target) {
    // Without a stored version there is nothing to migrate from: the target is stored as is.
    const Value stored = settings_->read(kSettingsKey);
    if (stored.isNil()) {
        setVersion(target);
        return;
    }
    if (!target.isNumber()) setVersion(target);  // the assertion of a version that is no number
    const double goal = target.asNumber();
    double current = storedVersion(stored);
    if (goal < current) {
        warn(kModule, "forwardToVersion", "update version is older that current version!");
    }
    const auto config = globalTable("configGVVersion");
    const auto fixtures = config ? config->table("fixtures") : nullptr;
    // Versions without a fixture pass in one step, so the cost follows the number of fixtures,
    // not the distance between the versions.
    while (current < goal) {
        const auto step = nextFixture(fixtures, current, goal);
        const double before = step ? *step - 1 : goal;
        if (before > current) {
            current = before;
            setVersion(current);
            continue;
        }
        if (!loadFixture(fixtures->get(*step).asTable()).truthy()) {
            warn(kModule, "forwardToVersion",
                 "failed when running fixture #" + Value(*step).describe() +
                     "! (current version: " + Value(current).describe() + ")");
            return;
        }
        current = *step;
        setVersion(current);
    }
}

Value GVVersion::loadFixture(const TablePtr& fixture) {
    const Value method = fixture->get("load");
    const auto name = fixture->get("module").toString();
    const Value module = name ? platform::require(*name) : Value();
    Value operation;
    if (const auto table = module.toTable(); table && !method.isNil())
        operation = table->get(method);
    check(operation.isFunction(), kModule, "loadFixture",
          "load method " + method.describe() + " not found!");
    return operation.call();
}

void GVVersion::setVersion(const Value& version) {
    checkMessage(version.isNumber(), errorText(kModule, "setVersion",
                                               std::string("expected number on version (got ") +
                                                   version.kindName() + "instead)!"));
    settings_->write(kSettingsKey, version);
}

}  // namespace gv
