/*
 * Decides when to ask the player for a store rating and remembers the outcome. load() connects the
 * configuration and the settings and calls init(), whose system listener counts starts and resumes
 * through logEvent(). logEvent() changes a count and runs checkTriggers(), which shows the alert
 * for the first condition met; the button pressed goes to answer(), which rates, restarts the
 * count behind that prompt or ends the prompts. These steps share one record, fetched through
 * status(), and once it says rated or canceled no prompt appears until reset() clears it.
 */
#include "gvkit/GVRating.hpp"

#include <cmath>
#include <ctime>
#include <optional>

#include "gvkit/GVAnalytics.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/StoreBuild.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/WholeNumber.hpp"
#include "platform/net/Base64.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "platform/services/StoreRating.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVRating";

// A local date record {year, month, day, hour, min, sec, wday, yday, isdst}.
TablePtr localDate(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // std::tm counts years from 1900 and months, weekdays and days of the year from 0: tm_year 125
    // and tm_mon 0 become 2025 and 1, and Sunday is wday 1. timeOf() takes the shifts of year and
    // month back.
    return Table::of({{"year", local.tm_year + 1900},
                      {"month", local.tm_mon + 1},
                      {"day", local.tm_mday},
                      {"hour", local.tm_hour},
                      {"min", local.tm_min},
                      {"sec", local.tm_sec},
                      {"wday", local.tm_wday + 1},
                      {"yday", local.tm_yday + 1},
                      {"isdst", local.tm_isdst > 0}});
}

// The moment a local date record stands for; fields past their range roll over (day 40 of a
// month runs into the next), but a field beyond a million is no date: nothing.
std::optional<std::time_t> timeOf(const TablePtr& date) {
    bool sane = true;
    auto field = [&](const char* name, double fallback) {
        const double value = date->numberOr(name, fallback);
        // The comparison is negated so that a NaN, which is not less than or equal to anything,
        // counts as no date too.
        if (!(std::fabs(value) <= 1e6)) sane = false;
        return clampedWhole<int>(value);
    };
    std::tm local{};
    local.tm_year = field("year", 1970);
    local.tm_mon = field("month", 1);
    local.tm_mday = field("day", 1);
    local.tm_hour = field("hour", 12);
    local.tm_min = field("min", 0);
    local.tm_sec = field("sec", 0);
    if (!sane) return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // With -1 mktime works out daylight saving for the date itself, so a date stored in winter and
    // due in summer keeps its clock hour. The record's own isdst is not read.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t now() {
    return static_cast<std::time_t>(platform::Runtime::current().epochSeconds());
}

}  // namespace

std::shared_ptr<GVRating> GVRating::load() {
    checkMessage(globalTable("configGVRating") != nullptr,
                 "ERROR : configGVRating - configGVRating not found!");
    auto module = std::make_shared<GVRating>();
    module->config_ = globalTable("configGVRating");
    module->settings_ = requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>();
    setGlobal("GVRating", module);
    // init() takes a weak pointer to this object, so a shared pointer must own it by now; it also
    // needs config_ and settings_ to be set.
    module->init();
    return module;
}

// Callers change the returned table in place and count on the settings holding that same table.
TablePtr GVRating::status() {
    if (!settings_) settings_ = requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>();
    check(settings_ != nullptr, kModule, "status", "GVSettingsFile not found!");
    auto stored = settings_->read(kStatusKey).toTable();
    if (!stored) {
        // Kept in the settings from now on; it reaches the file with their next save.
        stored = Table::make();
        settings_->write(kStatusKey, stored, true);
    }
    return stored;
}

void GVRating::init() {
    // A date already stored is left alone, so the days run on from one launch to the next.
    const Value days = status()->get(kEventDays);
    if (days.isNil()) {
        resetDaysEvent();
    } else if (!days.toTable()) {
        // A date of another kind would never come due: the prompt on days would be lost.
        warn(kModule, "init",
             std::string(kEventDays) + " holds no date; the days to the prompt count again.");
        resetDaysEvent();
    }
    auto& events = platform::Runtime::current().events();
    // Without this a second init() would count each start and resume twice.
    if (systemListener_) events.removeEventListener("system", systemListener_);
    systemListener_ = makeFunction(
        [weak = std::weak_ptr<GVRating>(std::static_pointer_cast<GVRating>(shared_from_this()))](
            const Args& args) {
            auto self = weak.lock();
            const auto event = arg(args, 0).toTable();
            if (!self || !event) return Value();
            const Value type = event->get("type");
            if (type == Value("applicationStart") || type == Value("applicationResume")) {
                self->logEvent(kEventUses);
            }
            return Value();
        });
    events.addEventListener("system", systemListener_);
}

std::optional<std::string> GVRating::logEvent(const std::string& name,
                                              std::optional<double> value) {
    const auto record = status();
    // A given value replaces the count; without one, an event not seen before goes from 0 to 1.
    record->set(name, value ? *value : record->numberOr(name, 0) + 1);
    return checkTriggers();
}

bool GVRating::isDone() {
    const auto record = status();
    return record->truthy(kApplicationRated) || record->truthy(kRatingCanceled);
}

bool GVRating::daysTriggerDue() {
    const auto due = status()->table(kEventDays);
    if (!due) return false;
    const auto time = timeOf(due);
    // The new date is saved at once, so the unusable one does not come back with the next launch.
    if (!time) {
        warn(kModule, "checkTriggers",
             std::string(kEventDays) + " holds no date; the days to the prompt count again.");
        resetDaysEvent();
        saveStatus();
        return false;
    }
    return *time <= now();
}

std::optional<std::string> GVRating::checkTriggers() {
    if (isDone()) return std::nullopt;
    std::optional<std::string> trigger;
    const auto record = status();
    const Value uses = config_->get("usesToPrompt");
    // The order is a ranking: the date comes before the uses and both before the custom events,
    // and one check gives one prompt at the most.
    if (daysTriggerDue()) {
        trigger = kEventDays;
    } else if (!uses.isNil()) {
        check(uses.isNumber(), kModule, "logEvent",
              std::string("number expected on configGVRating.usesToPrompt ( got ") +
                  uses.kindName() + ")!");
        // The count must equal the setting, not just reach it: with usesToPrompt 5 the fifth use
        // asks and the sixth does not. "Later" clears the count, so five more uses ask again.
        if (record->get(kEventUses) == uses) trigger = kEventUses;
    }
    if (!trigger) {
        // Each custom event has a list of counts: with {3, 10} it asks when its count is 3 or 10.
        // An event not logged yet has no count and is passed over.
        const auto custom = config_->table("customEvents");
        for (const auto& [event, counts] :
             custom ? custom->entries() : std::vector<Table::Entry>{}) {
            const auto list = counts.toTable();
            const Value count = record->get(event);
            if (!list || count.isNil()) continue;
            for (std::size_t i = 1; i <= list->length() && !trigger; ++i) {
                if (list->at(i) == count) trigger = event.describe();
            }
            if (trigger) break;
        }
    }
    if (trigger) displayRateAlert(*trigger);
    return trigger;
}

void GVRating::displayRateAlert(const std::string& trigger) {
    // checkTriggers() has tested this already; the test here covers a call made any other way.
    if (isDone()) return;
    // The order of the three button texts fixes the numbers 1 to 3 that answer() reads.
    platform::NativeAlerts::Alert prompt{config_->stringOr("title", ""),
                                         config_->stringOr("message", ""),
                                         {config_->stringOr("rateButton", "Let's do it!"),
                                          config_->stringOr("rateLaterButton", "Not now."),
                                          config_->stringOr("rateCancelButton", "No, thanks.")}};
    platform::Runtime::current().service<platform::NativeAlerts>().show(
        prompt,
        [weak = std::weak_ptr<GVRating>(std::static_pointer_cast<GVRating>(shared_from_this())),
         trigger](int button) {
            if (auto self = weak.lock()) self->answer(trigger, button);
        });
}

void GVRating::answer(const std::string& trigger, int button) {
    if (button == 1) {
        rate();
        GVAnalytics::logEvent("Rate-Yes");
    } else if (button == 2) {
        // The date has to be replaced, not just cleared: without one daysTriggerDue() returns
        // false and the days would stop counting. Another count may be cleared, as logEvent()
        // starts again from 0.
        if (trigger == kEventDays) {
            resetDaysEvent();
        } else {
            resetEvent(trigger);
        }
        GVAnalytics::logEvent("Rate-Later");
    } else if (button == 3) {
        cancelRate();
        GVAnalytics::logEvent("Rate-Never");
    }
}

void GVRating::rate() {
    auto& runtime = platform::Runtime::current();
    const auto app = globalTable("configGV");
    platform::StoreRating::Request request;
    request.iOSAppId = app ? app->stringOr("appstoreID", "") : "";
    if (app && app->get("nookAppEAN").isString()) request.nookAppEAN = app->string("nookAppEAN");
    request.androidAppPackageName = app ? app->stringOr("androidBundle", "") : "";
    request.supportedAndroidStores = {storeBuildIs("amazon") ? "amazon" : "google"};
    const bool shown = runtime.service<platform::StoreRating>().showPopup(request);
    // An Amazon build whose popup did not show falls back to the store's page for the app.
    if (!shown && storeBuildIs("amazon")) {
        // Slashes at the end are dropped because the path added below starts with one.
        std::string store = runtime.service<platform::ServiceSettings>().value(kAmazonStoreHost);
        while (!store.empty() && store.back() == '/') store.pop_back();
        runtime.service<platform::SystemServices>().openURL(
            store +
            "/gp/mas/dl/android?p=" + platform::percentEncode(request.androidAppPackageName));
    }
    // Set whether or not the popup was shown, so isDone() holds back further prompts after a
    // single yes.
    status()->set(kApplicationRated, true);
    saveStatus();
}

void GVRating::cancelRate() {
    status()->set(kRatingCanceled, true);
    saveStatus();
}

void GVRating::reset() {
    const auto record = status();
    record->set(kApplicationRated, Value());
    record->set(kRatingCanceled, Value());
    resetDaysEvent();
    record->set(kEventUses, Value());
    // Clears the counts of the events named in the configuration; one logged under another name
    // stays.
    if (const auto custom = config_->table("customEvents")) {
        for (const auto& event : custom->keys()) record->set(event, Value());
    }
}

void GVRating::resetEvent(const std::string& name) {
    status()->set(name, Value());
}

void GVRating::resetDaysEvent() {
    const Value days = config_->get("daysToPrompt");
    // Without daysToPrompt no date is kept, which switches the days trigger off.
    if (days.isNil()) {
        status()->set(kEventDays, Value());
        return;
    }
    check(days.isNumber(), kModule, "resetDaysEvent",
          std::string("number expected on configGVRating.daysToPrompt ( got ") + days.kindName() +
              ")!");
    // On 28 January with daysToPrompt 5 the record says day 33, which timeOf() reads as 2 February
    // at the same time of day.
    auto due = localDate(now());
    // The day may run past the month's end; the date is normalised when it is compared.
    due->set("day", due->numberOr("day", 1) + days.asNumber());
    status()->set(kEventDays, due);
}

// Writes the whole record, so counts that logEvent() changed without saving go out together with
// the flags.
void GVRating::saveStatus() {
    settings_->write(kStatusKey, status());
}

}  // namespace gv
