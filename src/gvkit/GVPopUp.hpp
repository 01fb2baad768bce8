#pragma once

#include <memory>
#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"

namespace gv {

// What a pop-up module written in C++ offers: `new`, which builds the pop-up from the caller's
// parameters. A module may also be a table whose field `new` is that function. The pop-up is a
// display object; a function in its property `clean` runs when it closes.
class PopUpModule {
public:
    virtual ~PopUpModule() = default;
    virtual Value newPopUp(const Value& params) = 0;
};

// One modal pop-up at a time: a half-transparent white screen that swallows every touch and tap,
// in a group above everything on the stage, with the pop-up that a module builds on top of it.
class GVPopUp : public Module {
public:
    // Loads the module by name (through the library's resolver), and shows what its `new` builds
    // from the parameters. A pop-up already open is closed first (its `clean` runs). When the
    // module cannot be loaded, has no `new`, or builds no display object, the console says
    // "Module <name> must return a table object" and the screen is left as it was; an error
    // raised by `new` is raised again once the screen is clear.
    void openPopUp(const std::string& moduleName, const Value& params = {});
    // Closes what is open (the pop-up's `clean` first), then calls the callback.
    void closePopUp(const Value& callback = {});

    const platform::DisplayObjectPtr& popUp() const { return popUp_; }
    const std::shared_ptr<platform::Rect>& blocker() const { return blocker_; }
    const platform::GroupPtr& group() const { return group_; }

private:
    static Value build(const Value& module, const Value& params);

    platform::DisplayObjectPtr popUp_;
    std::shared_ptr<platform::Rect> blocker_;
    FunctionPtr swallow_;
    platform::GroupPtr group_;
};

}  // namespace gv
