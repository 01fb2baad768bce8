/*
 * Publishes native views as functions of one global table. Each function reads its loose arguments
 * into a frame or a popup request, then hands that to a service of the runtime current at the time
 * of the call, so the table is tied to no runtime. Calling nativeGlobal() again only fills gaps:
 * functions already in the table stay as they are.
 */
#include "platform/services/NativeGlobal.hpp"

#include <filesystem>

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/web/WebPopup.hpp"
#include "platform/web/WebView.hpp"

namespace platform {

namespace {

constexpr const char* kGlobal = "native";

// A string in first place selects the short form, so the address is argument 0 and the options
// argument 1; otherwise four numbers come first and these two are arguments 4 and 5.
WebPopupRequest popupRequest(const gv::Args& args) {
    WebPopupRequest request;
    std::size_t next = 0;
    if (gv::arg(args, 0).isString()) {
        const auto& metrics = Runtime::current().service<Stage>().metrics();
        request.frame = Bounds::of(metrics.screenOriginX, metrics.screenOriginY,
                                   metrics.screenOriginX + metrics.actualContentWidth,
                                   metrics.screenOriginY + metrics.actualContentHeight);
    } else {
        // Missing or non-numeric values count as 0. Bounds takes edges, not a size, so 10, 20,
        // 300, 200 becomes 10, 20 to 310, 220.
        const auto number = [&](std::size_t i) { return gv::arg(args, i).toNumber().value_or(0); };
        request.frame =
            Bounds::of(number(0), number(1), number(0) + number(2), number(1) + number(3));
        next = 4;
    }
    request.address = gv::arg(args, next).toString().value_or("");
    const auto options = gv::arg(args, next + 1).toTable();
    // Without an options table the request keeps the values WebPopupRequest starts with; the
    // fallbacks below apply only when a table is given.
    if (!options) return request;
    if (const auto base = options->string("baseUrl")) request.baseDirectory = *base;
    request.hasBackground = options->boolean("hasBackground").value_or(true);
    request.autoCancel = options->boolean("autoCancel").value_or(true);
    if (const auto listener = options->function("urlRequest")) {
        // The closure holds its own copy of the listener, since links are tapped after this
        // function has returned.
        request.urlRequest = [listener](const std::string& url) {
            const auto event = gv::Table::of({{"name", "urlRequest"}, {"url", url}});
            return (*listener)({gv::Value(event)}).truthy();
        };
    }
    return request;
}

void addMissing(const gv::TablePtr& table, const char* name, gv::FunctionPtr function) {
    if (!table->has(name)) table->set(name, std::move(function));
}

}  // namespace

gv::TablePtr nativeGlobal() {
    auto table = gv::globalTable(kGlobal);
    if (!table) {
        table = gv::Table::make();
        gv::setGlobal(kGlobal, table);
    }
    addMissing(table, "showWebPopup", gv::makeProcedure([](const gv::Args& args) {
                   Runtime::current().service<WebPopup>().show(popupRequest(args));
               }));
    addMissing(table, "cancelWebPopup", gv::makeProcedure([](const gv::Args&) {
                   Runtime::current().service<WebPopup>().cancel();
               }));
    addMissing(table, "newWebView", gv::makeFunction([](const gv::Args& args) {
                   const auto number = [&](std::size_t i) {
                       return gv::arg(args, i).toNumber().value_or(0);
                   };
                   const auto frame = Bounds::of(number(0), number(1), number(0) + number(2),
                                                 number(1) + number(3));
                   return gv::Value(Runtime::current().service<WebViews>().newWebView(frame));
               }));
    return table;
}

}  // namespace platform
