#pragma once

#include <functional>
#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Ready-made listeners for the back key on the platform's "key" events ({keyName = "back",
// phase = "down" or "up"}): a one-slot handler, a blocker and a quit listener. A listener that
// returns true reports the key as handled.
class GVBackKeyListeners : public Module {
public:
    GVBackKeyListeners();

    // Whether the event is the back key, and whether it is its release.
    static bool isBackKey(const TablePtr& event);
    static bool isBackKeyRelease(const TablePtr& event);

    // The handler runs when the back key is released; the slot holds one handler at a time.
    void addBackKeyListener(std::function<void()> handler);
    void removeBackKeyListener();
    // Reports every back-key event as handled and does nothing else.
    void addBackKeyBlocker();
    void removeBackKeyBlocker();
    // On release: raises the application exit event (so everything saves), then quits.
    void addQuitAppEvent();
    void removeQuitAppEvent();
    // A home screen: the back key quits. Elsewhere: it is swallowed.
    void addHomeBackKeyListener();
    void removeHomeBackKeyListener();

private:
    FunctionPtr slot_;
    FunctionPtr blocker_;
    FunctionPtr quit_;
};

}  // namespace gv
