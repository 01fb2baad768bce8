#pragma once

#include <memory>
#include <optional>

#include "gvkit/DocumentFile.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Named counters (coins, item stocks, ownership flags) kept in "GVCreditsFile.json" in the
// documents folder. Published as `GVCredits`; saved on every change unless deferred, and on every
// suspend and exit. Counters have no lower bound: callers test the balance before they spend.
class GVCredits : public Module {
public:
    static constexpr const char* kFileName = "GVCreditsFile.json";

    // Makes the module, publishes it and runs `init`.
    static std::shared_ptr<GVCredits> load();

    GVCredits();

    // Loads the document and fills the missing credits from `configGVCredits`, then saves.
    void init();
    // The value stored for the credit, nil for a credit the document lacks.
    Value getCredits(const Value& name);
    void setCredits(const Value& name, const Value& value, bool noSave = false);
    // Adds the amount (1 when absent) and returns the new value.
    double addCredits(const Value& name, std::optional<double> amount = std::nullopt,
                      bool noSave = false);
    double removeCredits(const Value& name, std::optional<double> amount = std::nullopt,
                         bool noSave = false);
    void saveCredits();

private:
    double change(const char* operation, const Value& name, double delta, bool noSave);

    DocumentFile document_;
};

}  // namespace gv
