/*
 * Fills a name-to-function table whose entries unpack a loose argument list, call the matching C++
 * constructor in display:: and wrap the result as a value. The constructor of this class installs
 * the built-in entries through add, the same path later additions take, so a later entry under the
 * same name replaces a built-in one. Missing numbers are read as 0 and missing text as "", so a
 * short argument list still reaches the C++ call.
 */
#include "platform/display/DisplayConstructors.hpp"

#include "platform/display/Display.hpp"

namespace platform {

namespace {

GroupPtr parentOf(const gv::Args& args) {
    return gv::arg(args, 0).toObject<Group>();
}

double number(const gv::Args& args, std::size_t i) {
    return gv::arg(args, i).toNumber().value_or(0);
}

std::string text(const gv::Args& args, std::size_t i) {
    return gv::arg(args, i).toString().value_or("");
}

template <class T>
gv::Value made(std::shared_ptr<T> object) {
    // A null object becomes an empty value, so callers test the value itself and not a pointer
    // held inside it.
    return object ? gv::Value(std::move(object)) : gv::Value();
}

}  // namespace

DisplayConstructors::DisplayConstructors() {
    add("newGroup",
        gv::makeFunction([](const gv::Args& a) { return made(display::newGroup(parentOf(a))); }));
    add("newRect", gv::makeFunction([](const gv::Args& a) {
            return made(display::newRect(parentOf(a), number(a, 1), number(a, 2), number(a, 3),
                                         number(a, 4)));
        }));
    add("newImage", gv::makeFunction([](const gv::Args& a) {
            return made(display::newImage(parentOf(a), text(a, 1)));
        }));
    add("newImageRect", gv::makeFunction([](const gv::Args& a) {
            return made(display::newImageRect(parentOf(a), text(a, 1), number(a, 2), number(a, 3)));
        }));
    add("newText", gv::makeFunction([](const gv::Args& a) {
            TextOptions options;
            options.text = text(a, 1);
            // Font and size replace the TextOptions defaults only when given; the 0 or ""
            // fallbacks of number and text would overwrite them.
            if (const auto font = gv::arg(a, 4).toString()) options.font = *font;
            if (const auto size = gv::arg(a, 5).toNumber()) options.fontSize = *size;
            auto label = display::newText(parentOf(a), std::move(options));
            if (label) label->setPosition(number(a, 2), number(a, 3));
            return made(std::move(label));
        }));
}

void DisplayConstructors::add(const std::string& name, gv::FunctionPtr constructor) {
    constructors_->set(name, std::move(constructor));
}

gv::FunctionPtr DisplayConstructors::find(const std::string& name) const {
    return constructors_->function(name);
}

std::vector<std::string> DisplayConstructors::names() const {
    std::vector<std::string> out;
    for (const auto& key : constructors_->keys()) out.push_back(key.asString());
    return out;
}

}  // namespace platform
