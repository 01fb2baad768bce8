/*
 * Finds out once, at load, whether the network can be reached and runs callers' actions according
 * to the answer. The answer lives in the global `internet`: while it is nil, executeIfInternet
 * queues its pair of actions, and answered() sets it and then runs the queue. The module also puts
 * its own web popup functions in place of the native ones, which it keeps in the gvOld() table and
 * calls outside the simulator.
 */
#include "gvkit/GVInternet.hpp"

#include "gvkit/GVNamespace.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeGlobal.hpp"

namespace gv {

namespace {
GVInternet::Action asAction(const Value& function) {
    // Anything but a function becomes an empty action, which is tested for before each call, so
    // either argument may be left out.
    if (!function.isFunction()) return {};
    return [function] { function.call(); };
}
}  // namespace

std::shared_ptr<GVInternet> GVInternet::load() {
    auto module = std::make_shared<GVInternet>();
    setGlobal("executeIfInternet",
              makeFunction([weak = std::weak_ptr<GVInternet>(module)](const Args& args) {
                  auto self = weak.lock();
                  if (!self) return Value();
                  const auto answer =
                      self->executeIfInternet(asAction(arg(args, 0)), asAction(arg(args, 1)));
                  // Nil tells the caller that the answer is not known yet and the actions are
                  // waiting.
                  return answer ? Value(*answer) : Value();
              }));
    module->installWebPopup();
    module->probe();
    return module;
}

void GVInternet::installWebPopup() {
    const auto native = platform::nativeGlobal();
    const auto old = gvOld();
    // The native functions must be saved before they are replaced below; saved afterwards,
    // showWebPopup would find itself here and call itself without end.
    old->set("showWebPopup", native->get("showWebPopup"));
    old->set("cancelWebPopup", native->get("cancelWebPopup"));
    const std::weak_ptr<GVInternet> weak = std::static_pointer_cast<GVInternet>(shared_from_this());
    native->set("showWebPopup", makeFunction([weak](const Args& args) {
                    if (auto self = weak.lock()) self->showWebPopup(args);
                    return Value();
                }));
    native->set("cancelWebPopup", makeFunction([weak](const Args&) {
                    if (auto self = weak.lock()) self->cancelWebPopup();
                    return Value();
                }));
}

void GVInternet::showWebPopup(const Args& args) {
    if (!globals()->truthy("simulator")) {
        const Value show = gvOld()->get("showWebPopup");
        if (show.isFunction()) show.call(args);
        return;
    }
    // In the simulator a grey rectangle stands in for the popup, built from the first four
    // arguments, with 0 for one that is missing or not a number.
    auto number = [&](std::size_t i) { return arg(args, i).toNumber().value_or(0); };
    auto rect = platform::display::newRect(nullptr, number(0), number(1), number(2), number(3));
    rect->setFill(platform::Colour::grey(100));
    placeholder_ = rect;
}

void GVInternet::cancelWebPopup() {
    // A placeholder still on display is removed and the native function is not called. With none,
    // or one already removed, the call goes on to the native function.
    if (placeholder_ && !placeholder_->isRemoved()) {
        placeholder_->removeSelf();
        return;
    }
    const Value cancel = gvOld()->get("cancelWebPopup");
    if (cancel.isFunction()) cancel.call();
}

void GVInternet::probe() {
    auto& runtime = platform::Runtime::current();
    platform::HttpRequest request;
    request.url = runtime.service<platform::ServiceSettings>().value(kProbeSetting);
    runtime.service<platform::HttpClient>().request(
        request, [weak = std::weak_ptr<GVInternet>(std::static_pointer_cast<GVInternet>(
                      shared_from_this()))](const platform::HttpResponse& response) {
            // Any answer, whatever its status, means the network is there.
            if (response.hostUnset) {
                platform::print("GVInternet : no host is set; the connectivity probe is off");
            }
            // The weak pointer lets an answer that arrives after the module is gone pass without
            // effect.
            if (auto self = weak.lock()) self->answered(!response.transportFailed);
        });
}

void GVInternet::answered(bool online) {
    // Set before the queue runs, so an action that calls executeIfInternet gets its answer at once
    // instead of being queued again.
    setGlobal("internet", online);
    // The queue is moved out first, so the loop walks a list that the actions cannot change. It
    // runs newest first: actions queued as A then B run as B then A.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        const auto& action = online ? it->first : it->second;
        if (action) action();
    }
}

std::optional<bool> GVInternet::executeIfInternet(Action ifYes, Action ifNo) {
    // Read from the global on each call, so a value assigned to `internet` elsewhere is honoured
    // too. False is an answer; only nil means that the probe is still open.
    const Value internet = globals()->get("internet");
    if (internet.isNil()) {
        waiting_.emplace_back(std::move(ifYes), std::move(ifNo));
        return std::nullopt;
    }
    const bool online = internet.truthy();
    const auto& action = online ? ifYes : ifNo;
    if (action) action();
    return online;
}

}  // namespace gv
