#include "gvkit/GVVersion.hpp"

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

void GVVersion::forwardToVersion(const Value& target) {
    // Without a stored version there is nothing to migrate from: the target is stored as is.
    const auto stored = settings_->read(kSettingsKey).toNumber();
    if (!stored) {
        setVersion(target);
        return;
    }
    if (!target.isNumber()) setVersion(target);  // the assertion of a version that is no number
    const double goal = target.asNumber();
    double current = *stored;
    if (goal < current) {
        warn(kModule, "forwardToVersion", "update version is older that current version!");
    }
    const auto config = globalTable("configGVVersion");
    const auto fixtures = config ? config->table("fixtures") : nullptr;
    while (current < goal) {
        const Value step = current + 1;
        const auto fixture = fixtures ? fixtures->get(step).toTable() : nullptr;
        if (fixture && !loadFixture(fixture).truthy()) {
            warn(kModule, "forwardToVersion",
                 "failed when running fixture #" + step.describe() +
                     "! (current version: " + Value(current).describe() + ")");
            return;
        }
        current += 1;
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
