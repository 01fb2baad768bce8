/*
 * Wraps the Google+ extension: `load` finds and starts it, and the button methods reach it through
 * `call`. That helper quietly ignores operations the extension does not offer, so callers need no
 * checks of their own.
 */
#include "gvkit/GVNatives/GVGooglePlus.hpp"

#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeExtensions.hpp"

namespace gv {

std::shared_ptr<GVGooglePlus> GVGooglePlus::load() {
    Value extension =
        platform::Runtime::current().service<platform::NativeExtensions>().find("GVNGooglePlus");
    auto module = std::make_shared<GVGooglePlus>(extension);
    if (extension.isNil()) {
        platform::print("Kestrum Enterprise: GVNGooglePlus missing.");
        // The module is returned even without an extension, so callers get an object whose methods
        // do nothing.
        return module;
    }
    const auto config = globalTable("configGV");
    const Value bundle = config ? config->get("androidBundle") : Value();
    platform::print("Google+ using bundle: \t" + (bundle.isString() ? bundle.asString() : ""));
    // The bundle is nil when the configuration is absent; the line above then prints an empty
    // name, but nil is what the extension receives.
    module->call("init", {bundle});
    return module;
}

Value GVGooglePlus::call(const char* operation, const Args& args) const {
    const auto extension = extension_.toTable();
    if (!extension || !extension->get(operation).isFunction()) return {};
    return extension->get(operation).call(args);
}

void GVGooglePlus::newPlusOneButton(const Value& a, const Value& b, const Value& size,
                                    const Value& annotation) const {
    // Only nil selects a default. A size of 0 is a real choice, `ButtonSizeSmall`, and is passed
    // on rather than replaced by `ButtonSizeStandard`.
    call("createPlusOneButton", {a, b, size.isNil() ? Value(ButtonSizeStandard) : size,
                                 annotation.isNil() ? Value(AnnotationTypeNone) : annotation});
}

void GVGooglePlus::removePlusOneButton() const {
    call("removePlusOneButton", {});
}

}  // namespace gv
