/*
 * Passes one call on to every tile that supports it. Tiles are kept as plain display objects, so
 * each operation tests a tile's type by a dynamic cast and skips those that don't fit, without an
 * error.
 */
#include "gvkit/TiledImage.hpp"

#include "platform/core/FillColourTarget.hpp"
#include "platform/display/Sprite.hpp"

namespace gv {

std::shared_ptr<TiledImage> TiledImage::create() {
    return std::shared_ptr<TiledImage>(new TiledImage());
}

void TiledImage::setFillColor(double r, double g, double b, double a) {
    for (const auto& image : images_) {
        if (auto* target = dynamic_cast<platform::FillColourTarget*>(image.get())) {
            target->setFillColour(r, g, b, a);
        }
    }
}

// The list is made anew on each read, so adding to it or removing from it does not change the
// tiles kept here.
Value TiledImage::get(std::string_view name) const {
    if (name == "images") {
        auto list = Table::make();
        for (const auto& image : images_) list->append(Value(image));
        return list;
    }
    return Group::get(name);
}

std::shared_ptr<TiledSprite> TiledSprite::create() {
    return std::shared_ptr<TiledSprite>(new TiledSprite());
}

namespace {
// The action receives the sprite by reference and in tile order; null entries fail the cast and
// are skipped too.
template <class Action>
void forEachSprite(const std::vector<platform::DisplayObjectPtr>& images, Action action) {
    for (const auto& image : images) {
        if (auto* sprite = dynamic_cast<platform::Sprite*>(image.get())) action(*sprite);
    }
}
}  // namespace

void TiledSprite::play() {
    forEachSprite(images(), [](platform::Sprite& sprite) { sprite.play(); });
}

void TiledSprite::pause() {
    forEachSprite(images(), [](platform::Sprite& sprite) { sprite.pause(); });
}

void TiledSprite::setSequence(const std::string& name) {
    forEachSprite(images(), [&](platform::Sprite& sprite) { sprite.setSequence(name); });
}

}  // namespace gv
