#pragma once

#include <memory>

#include "gvkit/Chronometer.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVTimer;

// Makes chronometers. Loading the module publishes the global `kChronometerEvent`, the name of
// the chronometer's events ("chronometer").
class GVChronometer : public Module {
public:
    explicit GVChronometer(std::shared_ptr<GVTimer> timers);
    // Makes the module over the given timers and publishes its global, as loading does.
    static std::shared_ptr<GVChronometer> load(std::shared_ptr<GVTimer> timers);

    // The operation `new`. Completes the options in place with the defaults (tick 1000,
    // countdown false, initialTime 0, minTime 0, maxTime infinity); absent options count as
    // empty. The new chronometer is not running and has announced its first reading.
    ChronometerPtr newChronometer(const TablePtr& options = nullptr);

    // The settings an option table holds once completed.
    static Chronometer::Settings settingsFrom(const TablePtr& completed);

private:
    std::shared_ptr<GVTimer> timers_;
};

}  // namespace gv
