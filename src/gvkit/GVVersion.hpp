#pragma once

#include <memory>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// The version of the stored data, kept in the settings under "GVVersionNumber" (the global
// `kGVVersionNumber`). A first run stores the configured version; a later run runs the fixtures of
// `configGVVersion` between the stored and the configured version, storing each step.
class GVVersion : public Module {
public:
    static constexpr const char* kSettingsKey = "GVVersionNumber";

    // Makes the module and publishes `kGVVersionNumber`; not published itself.
    static std::shared_ptr<GVVersion> load();

    explicit GVVersion(std::shared_ptr<GVSettingsFile> settings);

    void init();
    // Moves the stored version up to the target, running a fixture per step.
    void forwardToVersion(const Value& target);
    // Loads the fixture's module and calls its operation named by `load`; returns its result.
    Value loadFixture(const TablePtr& fixture);

private:
    void setVersion(const Value& version);

    std::shared_ptr<GVSettingsFile> settings_;
};

}  // namespace gv
