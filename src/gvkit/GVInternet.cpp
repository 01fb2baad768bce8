#include "gvkit/GVInternet.hpp"

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {
GVInternet::Action asAction(const Value& function) {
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
                  return answer ? Value(*answer) : Value();
              }));
    module->probe();
    return module;
}

void GVInternet::probe() {
    auto& runtime = platform::Runtime::current();
    platform::HttpRequest request;
    request.url = runtime.service<platform::ServiceSettings>().value(kProbeSetting);
    runtime.service<platform::HttpClient>().request(
        request, [weak = std::weak_ptr<GVInternet>(std::static_pointer_cast<GVInternet>(
                      shared_from_this()))](const platform::HttpResponse& response) {
            if (auto self = weak.lock()) self->answered(!response.isError);
        });
}

void GVInternet::answered(bool online) {
    setGlobal("internet", online);
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        const auto& action = online ? it->first : it->second;
        if (action) action();
    }
}

std::optional<bool> GVInternet::executeIfInternet(Action ifYes, Action ifNo) {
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
