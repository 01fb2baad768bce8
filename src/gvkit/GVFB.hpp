#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/files/Folders.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/SocialNetwork.hpp"

namespace gv {

class GVSettingsFile;

// The social-network client. Everything asked of the network (log in, log out, graph requests,
// dialogs) waits in one queue so that one operation is in flight at a time; an operation that
// needs a session logs in first; paged list answers are followed to their end. Scores and
// achievements go straight to the graph interface over HTTP. Reads `appId` and `appToken` of
// `configGVFB`; "kGVFBDidLogin" in the settings tells whether the last login succeeded.
class GVFB : public Module {
public:
    using Callback = std::function<void(const Value& result)>;

    static constexpr const char* kDidLoginKey = "kGVFBDidLogin";
    // The graph interface's address, a scheme and a host.
    static constexpr platform::SettingDefinition kGraphHost{"socialGraphHost",
                                                            "https://graph.social.invalid"};

    // Asked for by every login that names no permissions.
    static std::vector<std::string> defaultPermissions();

    static std::shared_ptr<GVFB> load();

    void login(Callback callback = {},
               std::optional<std::vector<std::string>> permissions = std::nullopt);
    void logout(Callback callback = {});
    // Posts to the user's feed; without a callback a success shows "Message posted!".
    void postToWall(const TablePtr& params, Callback callback = {},
                    const std::string& userId = "me");
    void postPhotoToWall(const TablePtr& params, Callback callback = {},
                         const std::string& userId = "me");
    void postPhotoToUserAlbum(const std::string& message, platform::Folders::Base base,
                              const std::string& fileName, Callback callback = {});
    void showDialog();
    void getPlatformInfo();
    // The answer's `id` becomes the current user id before the callback hears the answer.
    void getUserInfo(Callback callback, const std::string& userId = "me");
    // Every page of the list, in one result.
    void getUserFriends(Callback callback, const std::string& userId = "me");
    // The friends whose `installed` is true.
    void getUserFriendsWithApp(Callback callback, const std::string& userId = "me");
    void likeObject(const std::string& objectId, Callback callback = {});
    // Posts the score for the current user (asking who that is first when unknown).
    void setScore(double score, std::function<void()> callback = {});
    // The callback hears {didComplete}.
    void completeAchievement(const std::string& achievementURL, Callback callback = {});
    bool didLogin();

    const std::string& currentUserId() const { return currentUserId_; }
    bool isLoggedIn() const { return loggedIn_; }
    // The graph interface's base address, ending in "/".
    static std::string graphBase();

private:
    enum class Kind { Login, Logout, Request, Dialog };
    enum class Handler { None, Single, List, FilteredList };
    struct Operation {
        Kind kind = Kind::Request;
        std::vector<std::string> permissions;
        std::string path;  // a request's path or a dialog's action
        std::optional<std::string> method;
        TablePtr params;
        Callback callback;
        bool cleanbuffer = false;
        Handler handler = Handler::None;
        TablePtr filter;
    };
    using OperationPtr = std::shared_ptr<Operation>;

    void start(OperationPtr operation);
    void run(const OperationPtr& operation);
    void endOperation();
    void handleEvent(const platform::SocialNetwork::Event& event);
    void handleError(const platform::SocialNetwork::Event& event);
    void handleAnswer(const Value& answer);
    void request(const std::string& path, std::optional<std::string> method, TablePtr params,
                 Callback callback, bool cleanbuffer, Handler handler, TablePtr filter = nullptr);
    // Runs the step with the current user id, asking for it first when unknown.
    void withUserId(std::function<void(const std::string& userId)> step);
    void postToGraph(const std::string& pathAndQuery, std::function<void(const Value&)> answered);
    platform::SocialNetwork::Handler eventHandler();
    platform::SocialNetwork& service();
    void writeDidLogin(bool value);

    std::string appId_;
    std::string appToken_;
    std::shared_ptr<GVSettingsFile> settings_;
    bool loggedIn_ = false;
    std::string currentUserId_;
    OperationPtr inFlight_;
    Value result_;
    std::deque<OperationPtr> queue_;
};

}  // namespace gv
