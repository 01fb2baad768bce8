/*
 * Shows one modal pop-up by stacking a blocking rectangle and the module's display object in a
 * group on the stage. Opening closes the previous pop-up, loads the module, puts up the blocker
 * and then builds the content; a failed build goes back through closePopUp. Closing tears the
 * parts down in the opposite order and copes with parts that were never made.
 */
#include "gvkit/GVPopUp.hpp"

#include <exception>

#include "gvkit/GlobalNumber.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

// The module by name; nil when it cannot be found or fails while it loads (the loader's message
// is printed, as the library's resolver does).
Value loadModule(const std::string& name) {
    // A failure turns into nil, from which build makes nil in turn, so openPopUp needs just one
    // path for reporting that there is no pop-up.
    try {
        return platform::require(name);
    } catch (const std::exception& error) {
        platform::print(error.what());
        return {};
    }
}

}  // namespace

void GVPopUp::openPopUp(const std::string& moduleName, const Value& params) {
    // The group exists whenever something is open. Closing comes before loading, so the old
    // pop-up's clean has finished before the new module's code runs.
    if (group_) closePopUp();
    const Value module = loadModule(moduleName);

    const auto& metrics = platform::display::stage().metrics();
    // A global number of that name takes precedence over the stage's own metrics. The rectangle
    // starts half its size before the centre: centre 160 and width 320 give a left edge of 0.
    const double width = globalNumber("screenWidth", metrics.actualContentWidth);
    const double height = globalNumber("screenHeight", metrics.actualContentHeight);
    const double centerX = globalNumber("centerX", metrics.contentCenterX());
    const double centerY = globalNumber("centerY", metrics.contentCenterY());
    group_ = platform::display::newGroup(platform::display::stageGroup());
    blocker_ = platform::display::newRect(group_, centerX - width / 2, centerY - height / 2, width,
                                          height);
    blocker_->setFillColour(255, 255, 255, 255);
    blocker_->setAlpha(0.5);
    // Returning true marks the event as handled. The function is kept in a member because
    // closePopUp needs the same one to remove both listeners.
    swallow_ = makeFunction([](const Args&) { return Value(true); });
    blocker_->addEventListener("touch", Value(swallow_));
    blocker_->addEventListener("tap", Value(swallow_));

    Value made;
    try {
        made = build(module, params);
    } catch (...) {
        // No screen is left that nothing can touch.
        closePopUp();
        throw;
    }
    if (const auto popUp = made.toObject<platform::DisplayObject>()) {
        popUp_ = popUp;
        group_->insert(popUp_);
        return;
    }
    platform::print("Module " + moduleName + " must return a table object");
    closePopUp();
}

// Tries the C++ interface first, then a table with a function in its field new. Anything else
// gives nil, which the caller reports.
Value GVPopUp::build(const Value& module, const Value& params) {
    if (const auto cpp = module.toObject<PopUpModule>()) return cpp->newPopUp(params);
    if (const auto table = module.toTable()) {
        const Value constructor = table->get("new");
        if (constructor.isFunction()) return constructor.call({params});
    }
    return {};
}

void GVPopUp::closePopUp(const Value& callback) {
    if (popUp_) {
        // The member is emptied before clean runs, so a clean that itself calls closePopUp does
        // not reach this pop-up again. The local reference keeps the object alive until it has
        // been removed.
        const auto popUp = std::move(popUp_);
        popUp_.reset();
        const Value clean = popUp->property("clean");
        if (clean.isFunction()) clean.call();
        popUp->removeSelf();
    }
    if (blocker_) {
        blocker_->removeEventListener("touch", Value(swallow_));
        blocker_->removeEventListener("tap", Value(swallow_));
        blocker_->removeSelf();
        blocker_.reset();
    }
    if (group_) {
        group_->removeSelf();
        group_.reset();
    }
    // Runs last, when the members are empty again, so the callback can open the next pop-up.
    if (callback.isFunction()) callback.call();
}

}  // namespace gv
