#pragma once

#include <memory>
#include <vector>

#include "platform/display/Group.hpp"

namespace gv {

// One marker of a level indicator: its empty image and, above it, its full image, of which one
// shows.
class LevelMarker : public platform::Group {
public:
    static std::shared_ptr<LevelMarker> create(platform::DisplayObjectPtr emptyImage,
                                               platform::DisplayObjectPtr fullImage);

    const platform::DisplayObjectPtr& emptyImage() const { return empty_; }
    const platform::DisplayObjectPtr& fullImage() const { return full_; }
    void setFull(bool full);
    bool isFull() const { return full_->isVisible(); }

private:
    LevelMarker() = default;
    platform::DisplayObjectPtr empty_;
    platform::DisplayObjectPtr full_;
};

// A row of markers, each empty or full: a level of n shows the first n full.
class LevelIndicator : public platform::Group {
public:
    static std::shared_ptr<LevelIndicator> create() {
        return std::shared_ptr<LevelIndicator>(new LevelIndicator());
    }

    void addMarker(std::shared_ptr<LevelMarker> marker);
    const std::vector<std::shared_ptr<LevelMarker>>& markers() const { return markers_; }
    // Rounds down and keeps the level within 0 and the number of markers.
    void setLevel(double level);
    // The number of full markers.
    std::size_t level() const { return level_; }

private:
    LevelIndicator() = default;
    std::vector<std::shared_ptr<LevelMarker>> markers_;
    std::size_t level_ = 0;
};

}  // namespace gv
