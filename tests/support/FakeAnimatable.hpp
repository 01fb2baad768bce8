/*
 * Provides objects that tweens can animate without a real display. Values sit in a fixed array of
 * optional slots, and a slot without a value means that the object lacks the property. Reads and
 * writes both find their slot through slotOf(), and a write succeeds just where a value already
 * exists. FakeShape adds move, turn and fill operations that log their arguments, so a test can
 * tell them from plain property writes.
 */
#pragma once

#include <array>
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
        : FakeAnimatable(Properties{{"x", 0},
                                    {"y", 0},
                                    {"width", 10},
                                    {"height", 10},
                                    {"xScale", 1},
                                    {"yScale", 1},
                                    {"alpha", 1},
                                    {"rotation", 0},
                                    {"maskX", 0},
                                    {"maskY", 0},
                                    {"maskScaleX", 1},
                                    {"maskScaleY", 1},
                                    {"maskRotation", 0}}) {}
    // Only the display properties (and vx, vy) can be given.
    explicit FakeAnimatable(const Properties& properties) {
        for (const auto& [name, value] : properties) {
            const int slot = slotOf(name);
            // A name without a slot is skipped silently; the object then behaves as if it had
            // never been given.
            if (slot < 0) continue;
            values_[static_cast<std::size_t>(slot)] = value;
        }
    }

    std::optional<double> animatableProperty(std::string_view name) const override {
        const int slot = slotOf(name);
        // An unknown name and a known property that was not given look the same to the caller:
        // both give no value.
        if (slot < 0) return std::nullopt;
        return values_[static_cast<std::size_t>(slot)];
    }

    bool setAnimatableProperty(std::string_view name, double value) override {
        const int slot = slotOf(name);
        // Slot 0 stands in for an unknown name just to have something to refer to; the next line
        // returns before it is changed.
        auto& stored = values_[static_cast<std::size_t>(slot < 0 ? 0 : slot)];
        // Properties cannot be added later: setting "vx" on a default fake returns false and
        // leaves `writes` as it was.
        if (slot < 0 || !stored) return false;
        stored = value;
        ++writes;
        return true;
    }

    bool isRemoved() const override { return removed; }

    // A missing property reads as -12345, a number chosen to stand out in a failed comparison.
    double get(std::string_view name) const { return animatableProperty(name).value_or(-12345); }
    // Drops the result, so a write to a missing property goes unnoticed here; call
    // setAnimatableProperty() to see it.
    void set(std::string_view name, double value) { setAnimatableProperty(name, value); }

    // Set by a test to make the object report itself as removed; reads and writes go on working.
    bool removed = false;
    // Counts successful writes, including those made through set(), but not the values given at
    // construction.
    int writes = 0;

private:
    // A name's slot, found the way a display object would: by length and letters, not by search.
    static int slotOf(std::string_view n) {
        // The slots run from 0 to 14 and index values_ directly, so a new name needs a free
        // number, a case for its length and a larger array.
        switch (n.size()) {
            case 1:
                return n[0] == 'x' ? 0 : n[0] == 'y' ? 1 : -1;
            case 2:
                return n == "vx" ? 13 : n == "vy" ? 14 : -1;
            case 5:
                return n == "width"   ? 2
                       : n == "alpha" ? 6
                       : n == "maskX" ? 8
                       : n == "maskY" ? 9
                                      : -1;
            case 6:
                return n == "height" ? 3 : n == "xScale" ? 4 : n == "yScale" ? 5 : -1;
            case 8:
                return n == "rotation" ? 7 : -1;
            case 10:
                return n == "maskScaleX" ? 10 : n == "maskScaleY" ? 11 : -1;
            case 12:
                return n == "maskRotation" ? 12 : -1;
            default:
                return -1;
        }
    }

    std::array<std::optional<double>, 15> values_{};
};

// A fake with its own move and turn operations and a fill colour, like a shape of the display.
class FakeShape : public FakeAnimatable,
                  public platform::Translatable,
                  public platform::FillColourTarget {
public:
    void translate(double dx, double dy) override {
        // Logs the step, then applies it through set(), so one translate() also adds 2 to
        // `writes`.
        moves.emplace_back(dx, dy);
        set("x", get("x") + dx);
        set("y", get("y") + dy);
    }
    void rotate(double deltaDegrees) override {
        // Logs the turn as given, while the rotation adds up: turns of 30 and 15 leave it at 45
        // and add 2 to `writes`.
        turns.push_back(deltaDegrees);
        set("rotation", get("rotation") + deltaDegrees);
    }
    void setFillColour(double red, double green, double blue, double alpha) override {
        // The colour is kept in the log alone; it changes no property and does not count as a
        // write.
        fills.push_back({red, green, blue, alpha});
    }

    std::vector<std::pair<double, double>> moves;
    std::vector<double> turns;
    std::vector<std::vector<double>> fills;
};

}  // namespace testing_support
