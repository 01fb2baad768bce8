/*
 * Builds a group of page dots with a marker dot on top, and places the marker by copying the
 * position of the dot at a given page.
 */
#include "gvkit/PageMarker.hpp"

#include <cmath>

namespace gv {

std::shared_ptr<PageMarker> PageMarker::create(std::vector<platform::DisplayObjectPtr> markers,
                                               platform::DisplayObjectPtr currentMarker) {
    auto marker = std::shared_ptr<PageMarker>(new PageMarker());
    marker->markers_ = std::move(markers);
    marker->currentMarker_ = std::move(currentMarker);
    for (const auto& dot : marker->markers_) {
        if (dot) marker->insert(dot);
    }
    // Inserted last, so it lies above the others.
    if (marker->currentMarker_) marker->insert(marker->currentMarker_);
    return marker;
}

void PageMarker::setIndex(double index) {
    // Written as !(index >= 1) so that NaN is refused too; a fractional index rounds down, so 2.7
    // picks markers_[1].
    if (!(index >= 1) || index > static_cast<double>(markers_.size()) || !currentMarker_) return;
    const auto& dot = markers_[static_cast<std::size_t>(std::floor(index)) - 1];
    if (dot) currentMarker_->setPosition(dot->x(), dot->y());
}

}  // namespace gv
