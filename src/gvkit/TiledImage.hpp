#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.hpp"

namespace gv {

// Tiles in a row, a column or a block of rows, centred on the group's origin. `images` holds
// every tile in the order made, row after row.
class TiledImage : public platform::Group {
public:
    static std::shared_ptr<TiledImage> create();

    const std::vector<platform::DisplayObjectPtr>& images() const { return images_; }
    void addImage(platform::DisplayObjectPtr image) { images_.push_back(std::move(image)); }
    // Sets the fill colour of every tile.
    void setFillColor(double r, double g, double b, double a);

    // "images" as a list.
    Value get(std::string_view name) const override;

protected:
    TiledImage() = default;

private:
    std::vector<platform::DisplayObjectPtr> images_;
};

// A tiled image of sprites, all showing one sequence; they wait until `play`.
class TiledSprite : public TiledImage {
public:
    static std::shared_ptr<TiledSprite> create();

    void play();
    void pause();
    void setSequence(const std::string& name);

private:
    TiledSprite() = default;
};

}  // namespace gv
