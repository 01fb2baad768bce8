/*
 * Shows completed achievements one box at a time. A "completed" event reaches the registered
 * listener, and its achievements go one by one to displayAchievement, which builds a box and
 * slides it in, or queues the achievement while notification_ is set. The end of the slide-in
 * starts the slide-out, and the end of that removes the box and takes the next entry from the
 * queue. Callbacks hold the banner weakly. listening_ and tookManagerFlag_ record what has to be
 * undone, so removal and destruction can share the same cleanup.
 */
#include "gvkit/AchievementsBanner.hpp"

#include <exception>

#include "gvkit/GVAchievementsManager.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/TransitionControls.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVAchievementsDisplay";
// The one animationType that animate turns into a tween; with another value its completion runs at
// once.
constexpr double kAnimationTypeMove = 1;

// Null when there is no runtime, so a banner that outlives it skips the global dispatcher.
platform::EventDispatcher* globalEvents() {
    auto* runtime = platform::Runtime::currentOrNull();
    return runtime ? &runtime->events() : nullptr;
}

}  // namespace

// The options table must not be null, as it is read without a check. The banner keeps this same
// table rather than a copy, so setDisplayNotification writes into the caller's table. The manager,
// its source and listener_ have to be set before listen and setDisplayNotification, which use
// them.
std::shared_ptr<AchievementsBanner> AchievementsBanner::create(
    const TablePtr& options, std::shared_ptr<GVStyle> style,
    std::shared_ptr<GVTransitionImproved> tweens) {
    check(style && tweens, kModule, "new", "GVStyle and GVTransitionImproved are required");
    auto banner = std::shared_ptr<AchievementsBanner>(new AchievementsBanner());
    banner->options_ = options;
    banner->style_ = std::move(style);
    banner->tweens_ = std::move(tweens);
    banner->transitions_ = std::make_shared<TransitionControls>();

    // The given manager dispatches its own events; the engine's manager dispatches them to all.
    const Value given = options->get("achievementsManager");
    if (given.isNil()) {
        banner->manager_ = globals()->get("GVAchievementsManager");
    } else {
        // A given manager must be a display object, which then becomes the event source, or a
        // GVAchievementsManager. One that is no display object leaves the source empty, so listen
        // turns to the global dispatcher.
        const auto source = given.toObject<platform::DisplayObject>();
        check(
            source || given.toObject<GVAchievementsManager>(), kModule, "new",
            "achievementsManager dispatches no achievements events (got " + given.describe() + ")");
        banner->manager_ = given;
        banner->source_ = source;
    }
    // The banner owns listener_, so a strong capture here would form a cycle and the destructor
    // would never run.
    banner->listener_ =
        makeProcedure([weak = std::weak_ptr<AchievementsBanner>(banner)](const Args& args) {
            if (auto self = weak.lock()) self->achievementsManagerListener(arg(args, 0).toTable());
        });
    banner->listen();
    banner->addEventListener(
        "finalize", makeProcedure([weak = std::weak_ptr<AchievementsBanner>(banner)](const Args&) {
            if (auto self = weak.lock()) self->onRemoved();
        }));
    // Goes through the setter, not the field, so that the manager also learns the starting state.
    banner->setDisplayNotification(options->get("displayNotification").truthy());
    return banner;
}

// Repeats the cleanup of onRemoved for a banner dropped without being removed; the two flags keep
// a step already done from being done again.
AchievementsBanner::~AchievementsBanner() {
    stopListening();
    if (tookManagerFlag_) tellManager(true);
}

Value AchievementsBanner::get(std::string_view name) const {
    const std::string key(name);
    if (key == "notification") return notification_ ? Value(notification_) : Value();
    if (key == "queue") {
        // A fresh list on each read, oldest first; adding to it or removing from it does not
        // change queue_.
        auto list = Table::make();
        for (const auto& achievement : queue_) list->append(achievement);
        return list;
    }
    if (key == "achievementsManager") return manager_;
    if (key == "displayNotification") return displayNotification_;
    // Options are tried before the group's fields, so an option hides a field of the same name.
    if (const Value option = options_->get(key); !option.isNil()) return option;
    return Group::get(name);
}

// --- The manager ---

void AchievementsBanner::listen() {
    if (auto source = source_.lock()) {
        source->addEventListener(GVAchievementsManager::kEventName, listener_);
    } else if (auto* events = globalEvents()) {
        events->addEventListener(GVAchievementsManager::kEventName, listener_);
    }
    listening_ = true;
}

void AchievementsBanner::stopListening() {
    if (!listening_) return;
    listening_ = false;
    if (auto source = source_.lock()) {
        source->removeEventListener(GVAchievementsManager::kEventName, listener_);
    } else if (auto* events = globalEvents()) {
        events->removeEventListener(GVAchievementsManager::kEventName, listener_);
    }
}

// tookManagerFlag_ changes only when a manager was actually told: it is up after false and down
// after true. With no usable manager it stays as it was, so there is nothing to hand back later.
void AchievementsBanner::tellManager(bool showBanner) {
    if (auto manager = manager_.toObject<GVAchievementsManager>()) {
        manager->setShowBanner(showBanner);
        tookManagerFlag_ = !showBanner;
    } else if (auto object = manager_.toObject<platform::DisplayObject>()) {
        // An object of the game's own offers the operation as a field, called with it first.
        if (const auto setShowBanner = object->get("setShowBanner").toFunction()) {
            (*setShowBanner)({manager_, showBanner});
            tookManagerFlag_ = !showBanner;
        }
    }
}

// The two banners exclude each other: true here sends the manager false and raises
// tookManagerFlag_, while false sends it true and lowers the flag.
void AchievementsBanner::setDisplayNotification(bool flag) {
    displayNotification_ = flag;
    options_->set("displayNotification", flag);
    tellManager(!flag);
}

void AchievementsBanner::achievementsManagerListener(const TablePtr& event) {
    if (!displayNotification_ || !event) return;
    if (event->get("phase") != Value("completed")) return;
    if (const auto achievements = event->table("achievements")) displayAchievements(achievements);
}

// A box still on screen gets no slide-out. With the queue emptied and the listener gone, nothing
// follows it.
void AchievementsBanner::onRemoved() {
    transitions_->cancelAllTransitions();
    queue_.clear();
    notification_.reset();
    stopListening();
    if (tookManagerFlag_) tellManager(true);
}

// --- The queue ---

void AchievementsBanner::enqueueAchievement(const TablePtr& achievement) {
    queue_.push_back(achievement);
}

TablePtr AchievementsBanner::dequeueAchievement() {
    if (queue_.empty()) return nullptr;
    auto oldest = queue_.front();
    queue_.pop_front();
    return oldest;
}

// Takes at most one entry. The callers here make sure notification_ is empty first, since
// displayAchievement would otherwise put the entry back at the end of the queue.
void AchievementsBanner::checkAchievementsQueue() {
    if (auto next = dequeueAchievement()) displayAchievement(next);
}

// With three achievements and moving animations, the first goes on screen and the other two wait
// in the queue.
void AchievementsBanner::displayAchievements(const TablePtr& achievements) {
    for (std::size_t i = 1; i <= achievements->length(); ++i) {
        if (const auto achievement = achievements->table(i)) displayAchievement(achievement);
    }
}

// --- Boxes ---

platform::DisplayObjectPtr AchievementsBanner::styledText(const Value& label, const char* prefix) {
    const std::string part(prefix);
    return style_->newText(Table::of({
        {"style", options_->get(part + "Style")},
        {"label", label},
        {"x", options_->get(part + "XOffset")},
        {"y", options_->get(part + "YOffset")},
        {"width", options_->get(part + "Width")},
        {"height", options_->get(part + "Height")},
        {"referencePoint", options_->get(part + "ReferencePoint")},
    }));
}

// Labels and picture are gathered in a content group, whose reference point is then put at 0, 0
// before the group goes into the box. Title, description and image may each be absent, but a
// missing info or an unknown referencePoint throws.
platform::GroupPtr AchievementsBanner::newNotificationForAchievement(const TablePtr& achievement) {
    const auto info = achievement ? achievement->table("info") : nullptr;
    check(info != nullptr, kModule, "newNotificationForAchievement",
          "the achievement has no info to show");
    auto box = style_->newBox(Table::of({{"style", options_->get("boxStyle")},
                                         {"width", options_->get("boxWidth")},
                                         {"height", options_->get("boxHeight")}}));
    // The box lies on the stage until it is placed: it goes again when its content fails.
    try {
        auto content = platform::Group::create();
        if (const Value title = info->get("titleLabel"); !title.isNil()) {
            content->insert(styledText(title, "title"));
        }
        if (const Value description = info->get("descriptionLabel"); !description.isNil()) {
            content->insert(styledText(description, "description"));
        }
        if (const Value image = info->get("image"); !image.isNil()) {
            if (auto picture = style_->newImage(image)) {
                content->insert(picture);
                picture->setPosition(options_->numberOr("imageXOffset", 0),
                                     options_->numberOr("imageYOffset", 0));
            }
        }
        const Value point = options_->get("referencePoint");
        const auto reference =
            platform::referencePointNamed(point.isString() ? point.asString() : "");
        check(reference.has_value(), kModule, "newNotificationForAchievement",
              "referencePoint names no reference point (" + point.describe() + ")");
        content->setReferencePoint(*reference);
        content->setPosition(0, 0);
        box->insert(content);
    } catch (...) {
        box->removeSelf();
        throw;
    }
    return box;
}

void AchievementsBanner::displayAchievement(const TablePtr& achievement) {
    if (isRemoved()) return;
    // notification_ stays set through the slide-out too, so an achievement arriving then is queued
    // and two boxes never overlap.
    if (notification_) {
        enqueueAchievement(achievement);
        return;
    }
    platform::GroupPtr box;
    try {
        box = newNotificationForAchievement(achievement);
    } catch (const std::exception& error) {
        // Inside the manager's announcement a throw would stop the listeners after this one.
        warn(kModule, "newNotificationForAchievement", error.what());
        // If the next one cannot be built either, control comes back here, using up one queue
        // entry each time until a box is built or the queue is empty.
        checkAchievementsQueue();
        return;
    }
    box->setPosition(options_->numberOr("notificationX", 0),
                     options_->numberOr("notificationY", 0));
    insert(box);
    // A banner on the stage itself stays above what was put there after it.
    if (const auto parentGroup = parent(); parentGroup == platform::display::stage().root()) {
        toFront();
    }
    // Must be set before animate, which may run the completion before it returns; hideAchievement
    // would then find no box and leave this one on screen.
    notification_ = box;
    animate(box, kTransitionName, options_->table("animateIn"),
            [weak = std::weak_ptr<AchievementsBanner>(
                 std::static_pointer_cast<AchievementsBanner>(sharedFromThis()))] {
                if (auto self = weak.lock()) self->hideAchievement();
            });
}

// Runs as soon as the slide-in ends, so the time a box stands still comes from the animationDelay
// of animateOut.
void AchievementsBanner::hideAchievement() {
    if (!notification_) return;
    animate(notification_, kTransitionName, options_->table("animateOut"),
            [weak = std::weak_ptr<AchievementsBanner>(
                 std::static_pointer_cast<AchievementsBanner>(sharedFromThis())),
             weakBox = std::weak_ptr<platform::Group>(notification_)] {
                auto self = weak.lock();
                auto box = weakBox.lock();
                if (!self || !box) return;
                box->removeSelf();
                // Clearing comes before the queue check, because displayAchievement would only
                // queue the next achievement again while notification_ is set. The comparison
                // spares a different box that has taken its place.
                if (self->notification_ == box) self->notification_.reset();
                self->checkAchievementsQueue();
            });
}

// Without an object, a description or the move type, the completion runs inside this call, so
// callers must have their state ready beforehand.
void AchievementsBanner::animate(const platform::DisplayObjectPtr& object, const std::string& name,
                                 const TablePtr& description, std::function<void()> completion) {
    const bool moves =
        object && description && description->get("animationType") == Value(kAnimationTypeMove);
    if (!moves) {
        if (completion) completion();
        return;
    }
    TweenParams params;
    params.x = description->number("x");
    params.y = description->number("y");
    params.time = description->numberOr("animationTime", 500);
    params.delay = description->numberOr("animationDelay", 0);
    params.onComplete = std::move(completion);
    // Keeping the tween in transitions_ lets onRemoved cancel it.
    transitions_->startTransition(name, tweens_->to(object, params));
}

}  // namespace gv
