#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVQuorvex/ScriptAdAdapter.hpp"

namespace gv {

// One banner of the studio's own: its picture, the address a tap opens and its share of 100.
struct HouseAdEntry {
    std::string image;
    std::string target;
    double weight = 0;
};

// Banners from its own list (`networkParams`: a list of {image, target, weight}): it starts at
// an entry drawn by weight and then answers with the entries in list order, round and round,
// at once and without a request. With an empty list it has no ad.
class quorvex_houseads : public ScriptAdAdapter {
public:
    quorvex_houseads() : ScriptAdAdapter("quorvex_houseads") {}

    // Appends the entries (again, at a second call) and draws the starting one; an entry without
    // texts `image` and `target` or with a weight that is no number is left out with a warning.
    void init(const Value& networkParams, AdCallback onClick, AdCallback onClose) override;
    void requestAd() override;

    const std::vector<HouseAdEntry>& entries() const { return entries_; }
    // The entry the next answer shows.
    std::optional<std::size_t> current() const { return current_; }

private:
    std::vector<HouseAdEntry> entries_;
    std::optional<std::size_t> current_;
};

}  // namespace gv
