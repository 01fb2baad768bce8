/*
 * Shows a level as a row of two-image markers: setLevel turns a number into a count of full
 * markers, then switches each marker to match.
 */
#include "gvkit/LevelIndicator.hpp"

#include <algorithm>
#include <cmath>

namespace gv {

std::shared_ptr<LevelMarker> LevelMarker::create(platform::DisplayObjectPtr emptyImage,
                                                 platform::DisplayObjectPtr fullImage) {
    auto marker = std::shared_ptr<LevelMarker>(new LevelMarker());
    marker->empty_ = std::move(emptyImage);
    marker->full_ = std::move(fullImage);
    marker->insert(marker->empty_);
    marker->insert(marker->full_);
    return marker;
}

void LevelMarker::setFull(bool full) {
    full_->setVisible(full);
    empty_->setVisible(!full);
}

// The marker does not take on the current level here; the next setLevel does that.
void LevelIndicator::addMarker(std::shared_ptr<LevelMarker> marker) {
    insert(marker);
    markers_.push_back(std::move(marker));
}

void LevelIndicator::setLevel(double level) {
    const double count = static_cast<double>(markers_.size());
    // NaN is caught first because clamp would let it through to the integer cast. With 5 markers,
    // 3.7 gives 3, -2 gives 0 and 9 gives 5.
    const double whole = std::isnan(level) ? 0 : std::clamp(std::floor(level), 0.0, count);
    level_ = static_cast<std::size_t>(whole);
    for (std::size_t i = 0; i < markers_.size(); ++i) markers_[i]->setFull(i < level_);
}

}  // namespace gv
