/*
 * Switches a sprite between sequences by state: a state is looked up in a list of pairs, and the
 * sequence found is set on the sprite.
 */
#include "gvkit/StateImage.hpp"

namespace gv {

std::shared_ptr<StateImage> StateImage::create(platform::ImageSheetPtr sheet,
                                               std::vector<platform::SpriteSequence> sequences,
                                               std::vector<std::pair<Value, std::string>> states) {
    auto image = std::shared_ptr<StateImage>(new StateImage());
    // A failed init yields null, so callers must test the result.
    if (!image->init(std::move(sheet), std::move(sequences))) return nullptr;
    image->states_ = std::move(states);
    return image;
}

std::string StateImage::sequenceOf(const Value& state) const {
    // The first match wins if a state is listed twice.
    for (const auto& [known, sequence] : states_) {
        if (known == state) return sequence;
    }
    return {};
}

void StateImage::setState(const Value& state) {
    const auto sequence = sequenceOf(state);
    // Leaves both the sequence and imageState_ untouched.
    if (sequence.empty()) return;
    setSequence(sequence);
    imageState_ = state;
}

gv::Value StateImage::get(std::string_view name) const {
    if (name == "imageState") return imageState_;
    return Sprite::get(name);
}

}  // namespace gv
