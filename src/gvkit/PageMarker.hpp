#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/display/Group.hpp"

namespace gv {

// A row of page dots with the current-page dot lying over one of them.
class PageMarker : public platform::Group {
public:
    static std::shared_ptr<PageMarker> create(std::vector<platform::DisplayObjectPtr> markers,
                                              platform::DisplayObjectPtr currentMarker);

    // The page dots, in page order.
    const std::vector<platform::DisplayObjectPtr>& markers() const { return markers_; }
    const platform::DisplayObjectPtr& currentMarker() const { return currentMarker_; }
    // Moves the current-page dot onto the dot of that page (from 1); any other index does nothing.
    void setIndex(double index);

private:
    PageMarker() = default;

    std::vector<platform::DisplayObjectPtr> markers_;
    platform::DisplayObjectPtr currentMarker_;
};

}  // namespace gv
