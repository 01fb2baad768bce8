#pragma once

#include <memory>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"

namespace gv {

// Places and removes a plus-one button through the studio's native extension `GVNGooglePlus`,
// when the native host offers it (it is started with the game's package name at load); says once
// at load when it does not, and then does nothing.
class GVGooglePlus : public Module {
public:
    static constexpr int ButtonSizeSmall = 0;
    static constexpr int ButtonSizeMedium = 1;
    static constexpr int ButtonSizeTall = 2;
    static constexpr int ButtonSizeStandard = 3;
    static constexpr int AnnotationTypeNone = 0;
    static constexpr int AnnotationTypeBubble = 1;
    static constexpr int AnnotationTypeInline = 2;

    static std::shared_ptr<GVGooglePlus> load();

    explicit GVGooglePlus(Value extension) : extension_(std::move(extension)) {}

    // The two leading arguments go to the extension unchanged.
    void newPlusOneButton(const Value& a, const Value& b, const Value& size = {},
                          const Value& annotation = {}) const;
    void removePlusOneButton() const;

private:
    Value call(const char* operation, const Args& args) const;

    Value extension_;
};

}  // namespace gv
