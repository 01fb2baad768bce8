/*
 * Keeps a stored record of achievement unlocks and passes unlocks, scores and screen requests to
 * the platform's service. load() asks whether a network is offered and only then fetches the
 * settings and merges the configured achievements into the stored state. An unlock is saved before
 * it is sent, and its entry gets `sent` when the network accepts it, so the sign-in callback finds
 * what is still owed by walking that same state. The public operations test offered_ first,
 * because settings_ stays null where no network is offered.
 */
#include "gvkit/GVGameNetwork.hpp"

#include <optional>
#include <string>

#include "gvkit/GVDevices.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/GameNetwork.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVGameNetwork";
constexpr const char* kGameCenter = "gamecenter";

platform::GameNetwork& network() {
    return platform::Runtime::current().service<platform::GameNetwork>();
}

// The Game Center id of a board or achievement entry, nothing when it has none.
std::optional<std::string> gameCenterId(const TablePtr& entry) {
    // A null entry gives a nil value and so no id, which lets callers pass a failed lookup
    // straight in. An empty string also counts as no id, while a number is accepted and turned
    // into text.
    const Value id = entry ? entry->get("gamecenterID") : Value();
    if (id.isString() && !id.asString().empty()) return id.asString();
    if (id.isNumber()) return formatNumber(id.asNumber());
    return std::nullopt;
}

}  // namespace

std::shared_ptr<GVGameNetwork> GVGameNetwork::load() {
    auto module = std::make_shared<GVGameNetwork>();
    module->offered_ = network().isOffered();
    if (!module->offered_) return module;
    // Must come before loadAchievements, whose call to state() fails while settings_ is null.
    module->settings_ = requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>();
    module->loadAchievements();
    return module;
}

TablePtr GVGameNetwork::state() {
    check(settings_ != nullptr, kModule, "state", "GVSettingsFile not found!");
    // A stored value that is not a table is replaced by an empty one, so callers can look keys up
    // without a null test.
    auto stored = settings_->read(kAchievementsKey).toTable();
    if (!stored) {
        stored = Table::make();
        settings_->write(kAchievementsKey, stored, true);
    }
    return stored;
}

void GVGameNetwork::saveState() {
    settings_->write(kAchievementsKey, state());
}

void GVGameNetwork::loadAchievements() {
    if (!offered_) return;
    const auto config = globalTable("configGVGameNetwork");
    check(config != nullptr, kModule, "loadAchievements", "configGVGameNetwork not found!");
    achievements_ = config->table("achievements");
    if (!achievements_) achievements_ = Table::make();
    leaderboards_ = config->table("leaderboards");
    if (!leaderboards_) leaderboards_ = Table::make();

    // A new key takes the configuration's entry itself; a stored one only its missing fields.
    GVTable::insertDefaultKeys(state(), achievements_);
    saveState();

    if (!GVDevices::has("ios")) return;
    // Set before init, because a resend from the sign-in callback goes through unlockAchievement,
    // which sends nothing while this is false.
    gameCenter_ = true;
    // The callback holds a weak pointer, so it does not keep the module alive and a sign-in that
    // arrives after the module is gone does nothing.
    network().init(kGameCenter,
                   [weak = std::weak_ptr<GVGameNetwork>(std::static_pointer_cast<GVGameNetwork>(
                        shared_from_this()))](bool signedIn) {
                       if (auto self = weak.lock(); self && signedIn) self->resendUnsent();
                   });
}

void GVGameNetwork::resendUnsent() {
    for (const auto& [key, value] : state()->entries()) {
        const auto entry = value.toTable();
        if (entry && entry->truthy("unlocked") && !entry->truthy("sent")) {
            // The banner choice was stored by the earlier unlock, so the resend repeats it. No
            // callback is passed on, as the one given then is not stored.
            unlockAchievement(key, {}, entry->truthy("showBanner"));
        }
    }
}

void GVGameNetwork::showAchievements() {
    if (offered_) network().showAchievements();
}

void GVGameNetwork::unlockAchievement(const Value& key, std::function<void()> callback,
                                      bool showBanner) {
    if (!offered_) return;
    const auto entry = state()->table(key);
    if (!entry) return;
    entry->set("showBanner", showBanner);
    // A repeated unlock skips this step but still reaches the network while `sent` is unset, which
    // is the path resendUnsent relies on.
    if (!entry->truthy("unlocked")) {
        entry->set("unlocked", true);
        saveState();
    }
    const auto id = gameCenterId(entry);
    if (gameCenter_ && !entry->truthy("sent") && id) {
        network().unlockAchievement(*id, 100, showBanner,
                                    [entry, callback = std::move(callback)](bool succeeded) {
                                        // Only an unlock the network accepted counts as sent; the
                                        // others are sent again at the next sign-in. The state is
                                        // saved with the settings' next save.
                                        if (succeeded) entry->set("sent", true);
                                        if (callback) callback();
                                    });
    }
    saveState();
}

TablePtr GVGameNetwork::getAchievArray() const {
    return offered_ ? achievements_ : nullptr;
}

Value GVGameNetwork::isAchievUnlocked(const Value& key) {
    if (!offered_) return {};
    const auto entry = state()->table(key);
    // Nil for an unknown key; otherwise the stored field as it stands, which is nil if neither the
    // configuration nor an unlock has set it.
    return entry ? entry->get("unlocked") : Value();
}

void GVGameNetwork::postHighScore(const Value& boardKey, double score) {
    if (!offered_) return;
    check(!boardKey.isNil(), kModule, "postHighScore", "boardID cannot be nil");
    const auto board = leaderboards_->table(boardKey);
    // An unknown board fails here even when Game Center is not in use, while a known board without
    // an id is simply not posted.
    check(board != nullptr, kModule, "postHighScore",
          "No leaderboard was found with boardID " + boardKey.describe());
    const auto id = gameCenterId(board);
    if (gameCenter_ && id) network().setHighScore(*id, score);
}

void GVGameNetwork::showLeaderboard(const Value& boardKey) {
    if (!offered_) return;
    // A nil or unknown key leaves no board and so no id, and the screen is then opened without a
    // particular leaderboard.
    const auto board = boardKey.isNil() ? nullptr : leaderboards_->table(boardKey);
    const auto id = gameCenterId(board);
    if (gameCenter_ && id) {
        network().showLeaderboards(platform::GameNetwork::LeaderboardView{*id, "Week"});
    } else {
        network().showLeaderboards(std::nullopt);
    }
}

}  // namespace gv
