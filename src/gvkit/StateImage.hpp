#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.hpp"
#include "platform/display/Sprite.hpp"

namespace gv {

// A sprite that shows one frame per named state; each state has a sequence of its own.
class StateImage : public platform::Sprite {
public:
    // The sequences paired with their states; nothing without a sheet or a state.
    static std::shared_ptr<StateImage> create(platform::ImageSheetPtr sheet,
                                              std::vector<platform::SpriteSequence> sequences,
                                              std::vector<std::pair<Value, std::string>> states);

    // Shows the state's frame; a state it was not made with changes nothing.
    void setState(const Value& state);
    // The state last set; nil before the first.
    const Value& imageState() const { return imageState_; }
    // The sequence name of a state, empty for one it does not know.
    std::string sequenceOf(const Value& state) const;

    gv::Value get(std::string_view name) const override;

private:
    StateImage() = default;

    std::vector<std::pair<Value, std::string>> states_;
    Value imageState_;
};

}  // namespace gv
