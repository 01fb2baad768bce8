#include "gvkit/GVColorTransition.hpp"

#include <string_view>

#include "platform/core/FillColourTarget.hpp"
#include "platform/core/Function.hpp"
#include "platform/tween/TransitionFunctions.hpp"

namespace gv {

namespace {

// Reads of any field give the fraction reached; writes of any field but `step` recolour the
// object to that fraction of the way. The object is held weakly: once it has gone or been
// removed, the tween drops the proxy.
class ColourProxy : public Object, public platform::Animatable {
public:
    ColourProxy(const ObjectPtr& object, const GVColorTransition::Colour& from,
                const GVColorTransition::Colour& to)
        : object_(object), from_(from) {
        for (std::size_t i = 0; i < 3; ++i) change_[i] = to[i] - from[i];
    }

    std::optional<double> animatableProperty(std::string_view) const override { return step_; }

    bool setAnimatableProperty(std::string_view name, double fraction) override {
        if (name != "step") recolour(fraction);
        step_ = fraction;
        return true;
    }

    bool isRemoved() const override {
        const auto object = object_.lock();
        if (!object) return true;
        const auto* animatable = dynamic_cast<const platform::Animatable*>(object.get());
        return animatable && animatable->isRemoved();
    }

private:
    void recolour(double fraction) const {
        const auto object = object_.lock();
        auto* target = dynamic_cast<platform::FillColourTarget*>(object.get());
        if (!target) return;
        target->setFillColour(from_[0] + fraction * change_[0], from_[1] + fraction * change_[1],
                              from_[2] + fraction * change_[2], 255);
    }

    std::weak_ptr<Object> object_;
    GVColorTransition::Colour from_;
    GVColorTransition::Colour change_{};
    double step_ = 0;
};

}  // namespace

GVColorTransition::GVColorTransition() : callback(platform::transitionGlobal()->get("to")) {}

platform::EngineTweenPtr GVColorTransition::colorTransition(
    const ObjectPtr& object, std::optional<Colour> fromColor, std::optional<Colour> toColor,
    std::optional<double> time, std::optional<double> delay, platform::EasingFunction easing) {
    const auto proxy = std::make_shared<ColourProxy>(
        object, fromColor.value_or(Colour{255, 255, 255}), toColor.value_or(Colour{0, 0, 0}));
    const platform::EasingFunction curve = easing ? std::move(easing) : platform::linearEasing;
    const auto params = Table::of({
        {"time", time.value_or(1000)},
        {"delay", delay.value_or(0)},
        // The engine holds its targets weakly; the easing holds the proxy, which so lives as long
        // as its tween.
        {"transition", makeFunction([curve, proxy](const Args& args) {
             return Value(
                 curve(arg(args, 0).toNumber().value_or(0), arg(args, 1).toNumber().value_or(0),
                       arg(args, 2).toNumber().value_or(0), arg(args, 3).toNumber().value_or(1)));
         })},
        {"colorScale", 1},
    });
    return callback.call({Value(proxy), Value(params), Value(1)}).toObject<platform::EngineTween>();
}

}  // namespace gv
