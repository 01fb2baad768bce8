/*
 * Computes eased values and looks the equations up by name. Each equation written here is a pure
 * function that leads from b at t = 0 to b + c at t = d; it divides by d and does not clamp t, so
 * callers keep t within 0 to d and d above 0. One table ties a name to its equation and its
 * reverse, and the public lookups by name all go through find, so a new easing needs its function
 * and a row there.
 */
#include "gvkit/GVEasing.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace gv {

namespace {

using std::numbers::pi;

// Powers of t / d: Quad, Cubic, Quart and Quint.
template <int N>
double inPower(double t, double b, double c, double d) {
    return c * std::pow(t / d, N) + b;
}
template <int N>
double outPower(double t, double b, double c, double d) {
    // u runs from -1 to 0. An even power loses the sign of u, so sign flips the curve back:
    // halfway, N = 2 gives -c * (0.25 - 1) = 0.75c and N = 3 gives c * (-0.125 + 1) = 0.875c.
    const double u = t / d - 1;
    const double sign = N % 2 == 0 ? -1 : 1;
    return sign * c * (std::pow(u, N) + sign) + b;
}
template <int N>
double inOutPower(double t, double b, double c, double d) {
    // u runs from 0 to 2, one unit per half; the second half shifts it to -1 to 0. At three
    // quarters with N = 2, u is -0.5 and the result -c / 2 * (0.25 - 2) = 0.875c.
    double u = t / (d / 2);
    if (u < 1) return c / 2 * std::pow(u, N) + b;
    u -= 2;
    const double sign = N % 2 == 0 ? -1 : 1;
    return sign * c / 2 * (std::pow(u, N) + 2 * sign) + b;
}

double inSine(double t, double b, double c, double d) {
    return -c * std::cos(t / d * (pi / 2)) + c + b;
}
double outSine(double t, double b, double c, double d) {
    return c * std::sin(t / d * (pi / 2)) + b;
}
double inOutSine(double t, double b, double c, double d) {
    return -c / 2 * (std::cos(pi * t / d) - 1) + b;
}

double inExpo(double t, double b, double c, double d) {
    // The power is still 1/1024 at t = 0, so the start is returned directly; otherwise the run
    // would begin with a jump of c / 1024.
    return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
}
double outExpo(double t, double b, double c, double d) {
    // Mirrors inExpo: the formula would stop c / 1024 short of the end value.
    return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
}
double inOutExpo(double t, double b, double c, double d) {
    // Both ends need the exact value here, as each half misses its end by c / 2048.
    if (t == 0) return b;
    if (t == d) return b + c;
    const double u = t / (d / 2);
    if (u < 1) return c / 2 * std::pow(2, 10 * (u - 1)) + b;
    return c / 2 * (-std::pow(2, -10 * (u - 1)) + 2) + b;
}

double inCirc(double t, double b, double c, double d) {
    const double u = t / d;
    // Follows a quarter circle. A t beyond d makes the root's argument negative and the result not
    // a number.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
}
double outCirc(double t, double b, double c, double d) {
    const double u = t / d - 1;
    return c * std::sqrt(1 - u * u) + b;
}
double inOutCirc(double t, double b, double c, double d) {
    double u = t / (d / 2);
    if (u < 1) return -c / 2 * (std::sqrt(1 - u * u) - 1) + b;
    u -= 2;
    return c / 2 * (std::sqrt(1 - u * u) + 1) + b;
}

// Elastic: amplitude equal to the change, so the phase shift is a quarter of the period.
double elasticWave(double u, double c, double period, double d) {
    // At u = 0 the sine is sin(-pi / 2) = -1, so the minus sign in the callers turns the wave into
    // the full change there.
    const double shift = period / 4;
    return c * std::pow(2, 10 * u) * std::sin((u * d - shift) * (2 * pi) / period);
}
double inElastic(double t, double b, double c, double d) {
    // The wave has not quite died out at its faint end, so both ends are returned exactly.
    if (t == 0) return b;
    const double u = t / d;
    if (u == 1) return b + c;
    return -elasticWave(u - 1, c, d * 0.3, d) + b;
}
double outElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    const double u = t / d;
    if (u == 1) return b + c;
    const double period = d * 0.3;
    return c * std::pow(2, -10 * u) * std::sin((u * d - period / 4) * (2 * pi) / period) + c + b;
}
double inOutElastic(double t, double b, double c, double d) {
    if (t == 0) return b;
    const double u = t / (d / 2);
    if (u == 2) return b + c;
    // The period is 0.45d, longer than the 0.3d of the one-sided forms. Both halves give c / 2 at
    // u = 1, so they join without a jump.
    const double period = d * (0.3 * 1.5);
    if (u < 1) return -0.5 * elasticWave(u - 1, c, period, d) + b;
    const double v = u - 1;
    return c * std::pow(2, -10 * v) * std::sin((v * d - period / 4) * (2 * pi) / period) * 0.5 + c +
           b;
}

constexpr double kOvershoot = 1.70158;
double inBack(double t, double b, double c, double d) {
    const double u = t / d;
    return c * u * u * ((kOvershoot + 1) * u - kOvershoot) + b;
}
double outBack(double t, double b, double c, double d) {
    const double u = t / d - 1;
    return c * (u * u * ((kOvershoot + 1) * u + kOvershoot) + 1) + b;
}
double inOutBack(double t, double b, double c, double d) {
    // Each half covers only c / 2, so the larger factor is needed to keep the overshoot at about a
    // tenth of c.
    const double s = kOvershoot * 1.525;
    double u = t / (d / 2);
    if (u < 1) return c / 2 * (u * u * ((s + 1) * u - s)) + b;
    u -= 2;
    return c / 2 * (u * u * ((s + 1) * u + s) + 2) + b;
}

// Four parabolas with the factor 7.5625 = 2.75 * 2.75. The first reaches c at u = 1 / 2.75; the
// later ones dip to 0.75, 0.9375 and 0.984375 of c. At u = 0.5 the second gives 0.015625 + 0.75 =
// 0.765625.
double outBounce(double t, double b, double c, double d) {
    double u = t / d;
    if (u < 1 / 2.75) return c * (7.5625 * u * u) + b;
    if (u < 2 / 2.75) {
        u -= 1.5 / 2.75;
        return c * (7.5625 * u * u + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        return c * (7.5625 * u * u + 0.9375) + b;
    }
    u -= 2.625 / 2.75;
    return c * (7.5625 * u * u + 0.984375) + b;
}
double inBounce(double t, double b, double c, double d) {
    // Plays outBounce backwards in time and subtracts it from c. The inner call starts at 0 so
    // that b is added once.
    return c - outBounce(d - t, 0, c, d) + b;
}
double inOutBounce(double t, double b, double c, double d) {
    // Each half runs a full bounce at double speed and half height; they meet at c / 2 + b.
    if (t < d / 2) return inBounce(t * 2, 0, c, d) * 0.5 + b;
    return outBounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

// The views refer to string literals, so what reverse and names hand out stays valid for the whole
// run.
struct Entry {
    std::string_view name;
    std::string_view reverse;
    GVEasing::Equation equation;
};

// One row per name: its reverse for the backward runs of a bouncing tween, and its equation.
constexpr std::array<Entry, 31> kTable{{
    {"linear", "linear", platform::linearEasing},
    {"inQuad", "outQuad", inPower<2>},
    {"outQuad", "inQuad", outPower<2>},
    {"inOutQuad", "inOutQuad", inOutPower<2>},
    {"inCubic", "outCubic", inPower<3>},
    {"outCubic", "inCubic", outPower<3>},
    {"inOutCubic", "inOutCubic", inOutPower<3>},
    {"inQuart", "outQuart", inPower<4>},
    {"outQuart", "inQuart", outPower<4>},
    {"inOutQuart", "inOutQuart", inOutPower<4>},
    {"inQuint", "outQuint", inPower<5>},
    {"outQuint", "inQuint", outPower<5>},
    {"inOutQuint", "inOutQuint", inOutPower<5>},
    {"inExpo", "outExpo", inExpo},
    {"outExpo", "inExpo", outExpo},
    {"inOutExpo", "inOutExpo", inOutExpo},
    {"inSine", "outSine", inSine},
    {"outSine", "inSine", outSine},
    {"inOutSine", "inOutSine", inOutSine},
    {"inCirc", "outCirc", inCirc},
    {"outCirc", "inCirc", outCirc},
    {"inOutCirc", "inOutCirc", inOutCirc},
    {"inElastic", "outElastic", inElastic},
    {"outElastic", "inElastic", outElastic},
    {"inOutElastic", "inOutElastic", inOutElastic},
    {"inBack", "outBack", inBack},
    {"outBack", "inBack", outBack},
    {"inOutBack", "inOutBack", inOutBack},
    {"inBounce", "outBounce", inBounce},
    {"outBounce", "inBounce", outBounce},
    {"inOutBounce", "inOutBounce", inOutBounce},
}};

const Entry* find(std::string_view name) {
    for (const auto& entry : kTable) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace

GVEasing::Equation GVEasing::equation(std::string_view name) {
    const Entry* entry = find(name);
    return entry ? entry->equation : nullptr;
}

std::optional<std::string_view> GVEasing::reverse(std::string_view name) {
    const Entry* entry = find(name);
    if (!entry) return std::nullopt;
    return entry->reverse;
}

platform::EasingFunction GVEasing::function(std::string_view name) {
    const Equation found = equation(name);
    return found ? found : platform::linearEasing;
}

std::vector<std::string_view> GVEasing::names() {
    std::vector<std::string_view> out;
    for (const auto& entry : kTable) out.push_back(entry.name);
    return out;
}

}  // namespace gv
