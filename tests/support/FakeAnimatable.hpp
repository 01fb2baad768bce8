#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Animatable.hpp"
#include "platform/core/FillColourTarget.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Translatable.hpp"

namespace testing_support {

// A stand-in display object for tween tests: named numeric properties, a removed flag and a count
// of writes. It has the display properties unless told otherwise, and no velocity.
class FakeAnimatable : public gv::Object, public platform::Animatable {
  public:
    using Properties = std::vector<std::pair<std::string, double>>;

    FakeAnimatable()
        : properties_{{"x", 0},           {"y", 0},      {"width", 10},     {"height", 10},
                      {"xScale", 1},      {"yScale", 1}, {"alpha", 1},      {"rotation", 0},
                      {"maskX", 0},       {"maskY", 0},  {"maskScaleX", 1}, {"maskScaleY", 1},
                      {"maskRotation", 0}} {}
    explicit FakeAnimatable(Properties properties) : properties_(std::move(properties)) {}

    std::optional<double> animatableProperty(std::string_view name) const override {
        for (const auto& [key, value] : properties_) {
            if (key == name) return value;
        }
        return std::nullopt;
    }

    bool setAnimatableProperty(std::string_view name, double value) override {
        for (auto& [key, stored] : properties_) {
            if (key == name) {
                stored = value;
                ++writes;
                return true;
            }
        }
        return false;
    }

    bool isRemoved() const override { return removed; }

    double get(std::string_view name) const { return animatableProperty(name).value_or(-12345); }
    void set(std::string_view name, double value) { setAnimatableProperty(name, value); }

    bool removed = false;
    int writes = 0;

  private:
    Properties properties_;
};

// A fake with its own move and turn operations and a fill colour, like a shape of the display.
class FakeShape : public FakeAnimatable,
                  public platform::Translatable,
                  public platform::FillColourTarget {
  public:
    void translate(double dx, double dy) override {
        moves.emplace_back(dx, dy);
        set("x", get("x") + dx);
        set("y", get("y") + dy);
    }
    void rotate(double deltaDegrees) override {
        turns.push_back(deltaDegrees);
        set("rotation", get("rotation") + deltaDegrees);
    }
    void setFillColour(double red, double green, double blue, double alpha) override {
        fills.push_back({red, green, blue, alpha});
    }

    std::vector<std::pair<double, double>> moves;
    std::vector<double> turns;
    std::vector<std::vector<double>> fills;
};

}  // namespace testing_support
