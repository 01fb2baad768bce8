#pragma once

#include <array>
#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Text.hpp"

namespace gv {

// The debug overlay at the top of the screen: the frame rate, its minimum over the last 30
// frames, the texture memory and the application's memory. Built by the first `showFPS`; it stays
// for the rest of the run.
class GVDebug : public Module {
public:
    static constexpr int kSamples = 30;

    // Loads GVUtil and GVScreenDimensions first.
    static std::shared_ptr<GVDebug> load();

    // Position words in either argument: "left" or "right" (in this order) put the overlay at that
    // edge of the visible screen, else it is centred; "bottom" is accepted and changes nothing.
    // Every call after the first does nothing.
    void showFPS(const Value& first = {}, const Value& second = {});

    const platform::GroupPtr& overlay() const { return group_; }
    const platform::TextPtr& frameRateText() const { return fpsText_; }
    const platform::TextPtr& textureText() const { return textureText_; }
    const platform::TextPtr& memoryText() const { return memoryText_; }

private:
    void build(double centerX, double top);
    void onFrame();

    platform::GroupPtr group_;
    platform::TextPtr textureText_;
    platform::TextPtr fpsText_;
    platform::TextPtr memoryText_;
    FunctionPtr frameListener_;
    double previous_ = 0;
    std::array<double, kSamples> samples_{};
    int stored_ = 0;
    int next_ = 0;
    long long frames_ = 0;
};

}  // namespace gv
