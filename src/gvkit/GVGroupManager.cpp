/*
 * Creates and destroys a group's elements as the group moves, so that only those near the screen
 * have display objects. create() puts the manager in the stage, writes its operations onto it and
 * runs initialize(), which copies the descriptors into own_ and creates the first elements. From
 * then on each onMoving() call compares own_ with the screen, expressed in the group's
 * coordinates, and changes only the elements that crossed the limit. Touches take a separate path:
 * the manager's listener and the function returned by get() both end in deliverTouch, which shares
 * lastTouch_ to drop repeats.
 */
#include "gvkit/GVGroupManager.hpp"

#include <algorithm>
#include <string>

#include "gvkit/ScreenEdges.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/display/Display.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVGroupManager";

void printLine(const std::string& first, const std::string& second) {
    platform::print(first + "\t" + second);
}

}  // namespace

std::shared_ptr<GroupManager> GVGroupManager::newGroupManager(const TablePtr& params) {
    return GroupManager::create(params);
}

std::shared_ptr<GroupManager> GroupManager::create(const TablePtr& params) {
    const auto elements = params ? params->table("elements") : nullptr;
    check(elements && elements->length() > 0, kModule, "new",
          "elements must be a non-empty list of descriptors");
    // The manager must be owned by a shared pointer before installOperations, which takes a weak
    // pointer to itself. elements_ must be set before initialize, which reads it.
    auto manager = std::make_shared<GroupManager>(Private{});
    platform::display::stageGroup()->insert(manager);
    manager->elements_ = elements;
    manager->installOperations();
    manager->initialize();
    return manager;
}

void GroupManager::installOperations() {
    // The functions are stored on the manager itself, so capturing a strong pointer would form a
    // cycle and it would never be freed. Once the manager is gone they return nil.
    const std::weak_ptr<GroupManager> weak =
        std::static_pointer_cast<GroupManager>(sharedFromThis());
    auto put = [this, weak](const char* name, std::function<Value(GroupManager&, const Args&)> op) {
        properties()->set(name, Value(makeFunction([weak, op = std::move(op)](const Args& args) {
                              const auto self = weak.lock();
                              return self ? op(*self, args) : Value();
                          })));
    };
    put("isOutOfScreen", [](GroupManager& m, const Args& a) {
        // Argument 0 is the manager, as in a method call, so the descriptor is argument 1. A
        // missing descriptor gives false.
        const auto descriptor = arg(a, 1).toTable();
        return Value(descriptor && m.isOutOfScreen(descriptor));
    });
    put("initialize", [](GroupManager& m, const Args&) {
        m.initialize();
        return Value();
    });
    put("getWidth", [](GroupManager& m, const Args&) { return Value(m.getWidth()); });
    put("getHeight", [](GroupManager& m, const Args&) { return Value(m.getHeight()); });
    put("onStartMoving", [](GroupManager& m, const Args&) { return Value(m.onStartMoving()); });
    put("onStopMoving", [](GroupManager& m, const Args&) { return Value(m.onStopMoving()); });
    put("onMoving", [](GroupManager& m, const Args&) { return Value(m.onMoving()); });
    // The manager is the handler of touches on itself.
    addEventListener("touch", Value(makeFunction([weak](const Args& args) {
                         const auto self = weak.lock();
                         // A listener receives the event as its first argument, unlike the `touch`
                         // function from get(), which receives the manager first.
                         const auto event = arg(args, 0).toTable();
                         return Value(self && event && self->deliverTouch(event));
                     })));
}

// --- Visibility ---

GroupManager::Screen GroupManager::screenFromOrigin() const {
    // Moves the screen's edges into the group's coordinates, so elements can be compared by their
    // own x and y. With a screen from 0 to 320 and the group's origin at -500, left is 500 and
    // right is 820, and an element at x 600 is on the screen.
    const auto screen = screenEdges();
    const auto origin = localToContent({0, 0});
    return Screen{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x,
                  screen.bottom - origin.y};
}

bool GroupManager::isOut(const Screen& s, double x, double y, double width, double height) {
    // x and y are the top-left corner, so the size counts only on the left and top sides. With a
    // screen from 0 to 320 and a width of 50, x may run from -150 to 420 before the element is
    // out; the limits themselves are still in.
    return x > s.right + kNearScreen || x < s.left - width - kNearScreen ||
           y < s.top - height - kNearScreen || y > s.bottom + kNearScreen;
}

bool GroupManager::isOutOfScreen(const TablePtr& d) const {
    // Reads the descriptor's present numbers, with 0 for a missing one, whereas initialize and
    // onMoving use the copies in own_.
    return isOut(screenFromOrigin(), d->numberOr("x", 0), d->numberOr("y", 0),
                 d->numberOr("width", 0), d->numberOr("height", 0));
}

// --- Elements ---

void GroupManager::createElement(Element& element, const char* operation) {
    auto object =
        (*element.create)({Value(element.descriptor)}).toObject<platform::DisplayObject>();
    // Checked before insert, so a failed create leaves the element without a live object and the
    // group unchanged.
    check(static_cast<bool>(object), kModule, operation, "create returned no display object");
    insert(object);
    // The order follows the time of creation: a new foreground element goes above everything in
    // the group, and a new background one beneath everything, including older background elements.
    if (element.isForeground) {
        object->toFront();
    } else {
        object->toBack();
    }
    element.live = object;
    object->setPosition(element.x, element.y);
}

void GroupManager::destroyElement(Element& element) {
    // Forgotten first: destroy may remove the object, and a destroy that fails still ends it.
    element.live.reset();
    (*element.destroy)({Value(element.descriptor)});
}

void GroupManager::initialize() {
    // Live objects are destroyed before own_ is cleared, because own_ holds the destroy functions
    // and the record of what is live.
    for (auto& element : own_) {
        if (element.live) destroyElement(element);
    }
    own_.clear();
    if (extentRect_) extentRect_->removeSelf();
    extent_ = platform::Bounds{};

    const Screen screen = screenFromOrigin();
    own_.reserve(elements_->length());
    for (std::size_t i = 1; i <= elements_->length(); ++i) {
        const auto d = elements_->at(i).toTable();
        const std::string where = "element " + std::to_string(i);
        // The list counts from 1, and so does the position in the message. A bad descriptor stops
        // the loop there, with the elements before it already taken.
        check(d && d->number("x") && d->number("y") && d->number("width") && d->number("height"),
              kModule, "initialize", where + " needs the numbers x, y, width and height");
        check(d->function("create") && d->function("destroy"), kModule, "initialize",
              where + " needs the operations create and destroy");
        Element element{d,
                        *d->number("x"),
                        *d->number("y"),
                        *d->number("width"),
                        *d->number("height"),
                        d->truthy("isForeground"),
                        d->function("create"),
                        d->function("destroy"),
                        nullptr};
        if (element.x < extent_.xMin) {
            platform::print(i == 1 ? "true" : "false");
            printLine("imgInfo.x", formatNumber(element.x));
        }
        extent_.include(platform::Bounds::of(element.x, element.y, element.x + element.width,
                                             element.y + element.height));
        // Stored before it is created, so that the live object is recorded in own_. The local
        // element has been moved from and must not be used after this.
        own_.push_back(std::move(element));
        if (!isOut(screen, own_.back().x, own_.back().y, own_.back().width, own_.back().height)) {
            createElement(own_.back(), "initialize");
        }
    }

    // An invisible rectangle spans the whole extent whichever elements are live. It is placed by
    // its centre: elements covering x 0 to 300 give width 300 and centre 150.
    extentRect_ = platform::Rect::create(extent_.width(), extent_.height());
    extentRect_->setPosition(extent_.centre().x, extent_.centre().y);
    extentRect_->setVisible(false);
    insert(extentRect_);

    printLine("xMax", formatNumber(extent_.xMax));
    printLine("xMin", formatNumber(extent_.xMin));
    printLine("yMax", formatNumber(extent_.yMax));
    printLine("yMin", formatNumber(extent_.yMin));
    printLine("_width", "_height");
    printLine(formatNumber(getWidth()), formatNumber(getHeight()));
}

bool GroupManager::onMoving() {
    const Screen screen = screenFromOrigin();
    for (auto& element : own_) {
        // Creation and destruction use the same limit, so an element whose state already matches
        // is left alone and repeated calls without movement change nothing.
        const bool out = isOut(screen, element.x, element.y, element.width, element.height);
        if (element.live && out) {
            destroyElement(element);
        } else if (!element.live && !out) {
            createElement(element, "onMoving");
        }
    }
    return true;
}

std::size_t GroupManager::liveCount() const {
    return static_cast<std::size_t>(std::count_if(
        own_.begin(), own_.end(), [](const Element& e) { return e.live != nullptr; }));
}

platform::DisplayObjectPtr GroupManager::liveObject(std::size_t index) const {
    return index < own_.size() ? own_[index].live : nullptr;
}

// --- Touches ---

bool GroupManager::deliverTouch(const TablePtr& event) {
    // Read with property() to reach the handler itself. get() would return the guarded wrapper,
    // which leads back here and would be dropped as a repeat.
    const auto touch = property("touch").toFunction();
    if (!touch) return false;
    // One call per touch event, whether it came through the manager's own listener or through
    // a view that hands its touches to the map.
    if (lastTouch_.lock() == event) return false;
    // Recorded before the handler runs, so a delivery of the same event from inside it is ignored.
    // Being weak, it does not keep the event alive, and an expired one locks to null, which
    // matches no new event.
    lastTouch_ = event;
    return (*touch)({Value(sharedFromThis()), Value(event)}).truthy();
}

gv::Value GroupManager::get(std::string_view name) const {
    if (name == "touch" && property("touch").isFunction()) {
        // Calls from outside go through the same once-per-event guard as the manager's listener.
        const std::weak_ptr<GroupManager> weak = std::const_pointer_cast<GroupManager>(
            std::static_pointer_cast<const GroupManager>(shared_from_this()));
        return Value(makeFunction([weak](const Args& args) {
            const auto self = weak.lock();
            const auto event = arg(args, 1).toTable();
            return Value(self && event && self->deliverTouch(event));
        }));
    }
    return Group::get(name);
}

}  // namespace gv
