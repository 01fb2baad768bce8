#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Value.hpp"

namespace gv {

// A shared function object. Values hold functions by reference and compare them by identity, so a
// listener kept as a FunctionPtr can later be found again and removed.
class Function {
public:
    using Body = std::function<Value(const Args&)>;

    explicit Function(Body body) : body_(std::move(body)) {}
    Value operator()(const Args& args) const { return body_(args); }

private:
    Body body_;
};

inline FunctionPtr makeFunction(Function::Body body) {
    return std::make_shared<Function>(std::move(body));
}

// A function that ignores its result: convenient for listeners.
inline FunctionPtr makeProcedure(std::function<void(const Args&)> body) {
    return std::make_shared<Function>([body = std::move(body)](const Args& args) {
        body(args);
        return Value();
    });
}

// The i-th argument (0-based), or nil when absent.
inline const Value& arg(const Args& args, std::size_t i) {
    static const Value nil;
    return i < args.size() ? args[i] : nil;
}

}  // namespace gv
