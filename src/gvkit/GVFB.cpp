/*
 * Runs social network operations one at a time and posts scores and achievements directly over
 * HTTP. The public operations build an Operation and pass it to start, which queues it behind the
 * one in flight, runs it, or puts a login before it. The service answers through handleEvent,
 * which updates the session or result_ and ends the operation; endOperation then calls back and
 * starts the next. result_ is shared by successive operations and is renewed only when one asks
 * for it. Direct posts bypass the queue, except for fetching a user id first.
 */
#include "gvkit/GVFB.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/net/Base64.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVFB";
using Event = platform::SocialNetwork::Event;

void showAlert(const std::string& title, const std::string& message, const std::string& button) {
    platform::Runtime::current().service<platform::NativeAlerts>().show({title, message, {button}},
                                                                        {});
}

// The event as the callbacks of waiting operations hear it.
TablePtr eventRecord(const Event& event) {
    // Callbacks can tell this record from a result by isError. The phase is present only when the
    // event has one.
    auto record = Table::of({{"name", "fbconnect"},
                             {"type", platform::SocialNetwork::typeName(event.type)},
                             {"isError", event.isError},
                             {"response", event.response}});
    if (event.phase != Event::Phase::None) {
        record->set("phase", platform::SocialNetwork::phaseName(event.phase));
    }
    return record;
}

// Whether every field of the filter equals the entry's field of that name.
bool matches(const Value& entry, const TablePtr& filter) {
    // No filter accepts every entry, and an empty one accepts even entries that are no tables.
    // With {installed = true}, a friend without that field is dropped.
    if (!filter) return true;
    const auto record = entry.toTable();
    if (!record) return filter->empty();
    for (const auto& [key, value] : filter->entries()) {
        if (record->get(key) != value) return false;
    }
    return true;
}

// A graph answer that reports an error instead of a result.
bool isErrorAnswer(const std::optional<Value>& answer) {
    // An answer that did not decode, or that is no table, is not an error here and goes on to
    // handleAnswer.
    const auto record = answer ? answer->toTable() : nullptr;
    return record && record->has("error");
}

}  // namespace

std::vector<std::string> GVFB::defaultPermissions() {
    return {"basic_info", "publish_stream", "user_likes", "friends_likes", "publish_actions"};
}

std::shared_ptr<GVFB> GVFB::load() {
    // An absent configuration is published as an empty table. The two values are copied below, so
    // changing configGVFB later does not affect this module.
    auto config = globalTable("configGVFB");
    if (!config) {
        config = Table::make();
        setGlobal("configGVFB", config);
    }
    auto module = std::make_shared<GVFB>();
    module->appId_ = config->stringOr("appId", "");
    module->appToken_ = config->stringOr("appToken", "");
    module->settings_ = requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>();
    return module;
}

std::string GVFB::graphBase() {
    // Brings the configured host to one form: a scheme in front and exactly one slash at the end.
    // handleAnswer relies on that slash when it cuts the base off a link.
    std::string host =
        platform::Runtime::current().service<platform::ServiceSettings>().value(kGraphHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.find("://") == std::string::npos) host = "https://" + host;
    return host + "/";
}

platform::SocialNetwork& GVFB::service() {
    return platform::Runtime::current().service<platform::SocialNetwork>();
}

platform::SocialNetwork::Handler GVFB::eventHandler() {
    // The handler is handed to the service, so it holds the module weakly; an event arriving after
    // the module is gone is dropped.
    return [weak = std::weak_ptr<GVFB>(std::static_pointer_cast<GVFB>(shared_from_this()))](
               const Event& event) {
        if (auto self = weak.lock()) self->handleEvent(event);
    };
}

// --- The queue ---

void GVFB::start(OperationPtr operation) {
    // Whatever is in flight, a login included, new operations wait at the back.
    if (inFlight_) {
        queue_.push_back(std::move(operation));
        return;
    }
    // A login may run without a session, since it is what opens one; this also ends the recursion
    // below.
    if (loggedIn_ || operation->kind == Kind::Login) {
        run(operation);
        return;
    }
    // A session is needed first: the operation waits for the login.
    queue_.push_back(std::move(operation));
    // Nothing is in flight at this point, so the nested start runs the login at once. When its
    // session event arrives, endOperation takes the waiting operation from the queue.
    auto loginFirst = std::make_shared<Operation>();
    loginFirst->kind = Kind::Login;
    loginFirst->permissions = defaultPermissions();
    start(std::move(loginFirst));
}

void GVFB::run(const OperationPtr& operation) {
    // Set before the service is called, because handleEvent discards events while nothing is in
    // flight, even one delivered during the call.
    inFlight_ = operation;
    // An operation that does not ask for a fresh buffer adds to, or hands its callback, what an
    // earlier one left in result_.
    if (operation->cleanbuffer) result_ = Table::make();
    switch (operation->kind) {
        case Kind::Login:
            service().login(appId_, eventHandler(), operation->permissions);
            break;
        case Kind::Logout:
            service().logout();
            break;
        case Kind::Request:
            service().request(operation->path, operation->method, operation->params);
            break;
        case Kind::Dialog:
            service().showDialog(operation->path, operation->params);
            break;
    }
}

void GVFB::endOperation() {
    // The callback runs while inFlight_ is still set, so that start queues what it asks for. The
    // copy keeps the operation alive meanwhile.
    const auto finished = inFlight_;
    // Operations asked for by the callback wait behind those already queued.
    if (finished && finished->callback) finished->callback(result_);
    // Cleared only if the callback left this operation in place; the next line then returns if
    // another one is running or nothing waits.
    if (inFlight_ == finished) inFlight_.reset();
    if (inFlight_ || queue_.empty()) return;
    auto next = std::move(queue_.front());
    queue_.pop_front();
    // Goes through start and not run, so the session is checked again: a request made in a logout
    // callback gets a login first.
    start(std::move(next));
}

void GVFB::handleEvent(const Event& event) {
    if (!inFlight_) return;
    if (event.isError) {
        handleError(event);
        return;
    }
    switch (event.type) {
        case Event::Type::Session:
            if (event.phase == Event::Phase::Login) {
                loggedIn_ = true;
                writeDidLogin(true);
            } else if (event.phase != Event::Phase::None) {
                // Any phase other than a login closes the session. Waiting operations are dropped
                // without their callbacks, while the one in flight still ends normally below.
                loggedIn_ = false;
                queue_.clear();
                writeDidLogin(false);
            }
            endOperation();
            break;
        case Event::Type::Request: {
            const auto answer = json::decode(event.response);
            // An answer that carries an error is no result.
            if (isErrorAnswer(answer)) {
                // Works on a copy marked as an error, so the record handed to waiting callbacks
                // reports isError as true.
                Event failed = event;
                failed.isError = true;
                handleError(failed);
                return;
            }
            handleAnswer(answer ? *answer : Value());
            break;
        }
        case Event::Type::Dialog:
            endOperation();
            break;
    }
}

void GVFB::handleError(const Event& event) {
    showAlert("FB-Error", event.response, "OK");
    // The queue is moved out and inFlight_ cleared before any callback runs. A callback may
    // therefore ask for a new operation, which starts at once and is not swept away with the old
    // ones. The waiting callbacks receive the error record, not result_.
    auto waiting = std::move(queue_);
    queue_.clear();
    // The operation in flight ends without its callback; nothing queued is started.
    inFlight_.reset();
    const Value record(eventRecord(event));
    for (const auto& operation : waiting) {
        if (operation->callback) operation->callback(record);
    }
}

// Stores an answer as the operation's handler says: None leaves result_ alone, Single replaces it
// with the whole answer, and the list kinds gather the entries of `data` over all pages before the
// callback hears them.
void GVFB::handleAnswer(const Value& answer) {
    // The copy keeps the operation alive when inFlight_ is reset to fetch a further page.
    const auto operation = inFlight_;
    switch (operation->handler) {
        case Handler::None:
            endOperation();
            return;
        case Handler::Single:
            result_ = answer;
            endOperation();
            return;
        case Handler::List:
        case Handler::FilteredList:
            break;
    }
    // The buffer may hold something other than a table, left by an earlier Single answer; it is
    // replaced so that entries can be appended.
    auto list = result_.toTable();
    if (!list) {
        list = Table::make();
        result_ = list;
    }
    const auto page = answer.toTable();
    if (const auto data = page ? page->table("data") : nullptr) {
        // Tables count from 1, so a page of three entries is read at 1, 2 and 3.
        for (std::size_t i = 1; i <= data->length(); ++i) {
            if (matches(data->at(i), operation->filter)) list->append(data->at(i));
        }
    }
    const auto paging = page ? page->table("paging") : nullptr;
    const auto next = paging ? paging->string("next") : std::nullopt;
    // The test below also demands something after the base, so a link to the bare base ends the
    // list, as a missing one does.
    const std::string base = graphBase();
    // Only a link into the graph interface is followed.
    if (!next || next->size() <= base.size() || next->compare(0, base.size(), base) != 0) {
        endOperation();
        return;
    }
    // What follows the base is the path of the next page, for example me/friends?offset=25.
    operation->path = next->substr(base.size());
    // Without this, run would replace result_ and lose the pages gathered so far. Calling run
    // directly keeps queued operations from slipping in between two pages.
    operation->cleanbuffer = false;
    inFlight_.reset();
    run(operation);
}

void GVFB::writeDidLogin(bool value) {
    // The login mark is simply not stored when there is no settings module.
    if (settings_) settings_->write(kDidLoginKey, value);
}

// --- Operations ---

void GVFB::login(Callback callback, std::optional<std::vector<std::string>> permissions) {
    auto operation = std::make_shared<Operation>();
    operation->kind = Kind::Login;
    // Only an absent list means the defaults; an empty list is passed on as it is.
    operation->permissions = permissions.value_or(defaultPermissions());
    operation->callback = std::move(callback);
    start(std::move(operation));
}

void GVFB::logout(Callback callback) {
    auto operation = std::make_shared<Operation>();
    operation->kind = Kind::Logout;
    operation->callback = std::move(callback);
    start(std::move(operation));
}

// Only builds and starts the operation, so the call may return long before the callback runs.
// Absent parameters become an empty table, while an absent method is left to the service.
void GVFB::request(const std::string& path, std::optional<std::string> method, TablePtr params,
                   Callback callback, bool cleanbuffer, Handler handler, TablePtr filter) {
    auto operation = std::make_shared<Operation>();
    operation->path = path;
    operation->method = std::move(method);
    operation->params = params ? std::move(params) : Table::make();
    operation->callback = std::move(callback);
    operation->cleanbuffer = cleanbuffer;
    operation->handler = handler;
    operation->filter = std::move(filter);
    start(std::move(operation));
}

void GVFB::postToWall(const TablePtr& params, Callback callback, const std::string& userId) {
    if (!callback) {
        callback = [](const Value& result) {
            const auto record = result.toTable();
            // Stays silent when an earlier operation failed and this one was dropped from the
            // queue; handleError has already shown an alert.
            if (record && record->truthy("isError")) return;
            showAlert("Share on Facebook", "Message posted!", "Ok");
        };
    }
    // No fresh buffer is needed, since the Single handler overwrites result_ with the answer.
    request(platform::percentEncode(userId) + "/feed", "POST", params, std::move(callback), false,
            Handler::Single);
}

void GVFB::postPhotoToWall(const TablePtr& params, Callback callback, const std::string& userId) {
    postToWall(params, std::move(callback), userId);
}

void GVFB::postPhotoToUserAlbum(const std::string& message, platform::Folders::Base base,
                                const std::string& fileName, Callback callback) {
    const auto file =
        platform::Runtime::current().service<platform::Folders>().pathForFile(fileName, base);
    request("me/photos", "POST", Table::of({{"message", message}, {"source", file.string()}}),
            std::move(callback), false, Handler::Single);
}

void GVFB::showDialog() {
    auto operation = std::make_shared<Operation>();
    operation->kind = Kind::Dialog;
    operation->path = "stream.publish";
    operation->params = Table::make();
    start(std::move(operation));
}

void GVFB::getPlatformInfo() {
    request("platform", std::nullopt, nullptr, {}, true, Handler::None);
}

void GVFB::getUserInfo(Callback callback, const std::string& userId) {
    // Wraps the callback so that the id is stored before the caller hears the answer; withUserId
    // depends on that order.
    auto remember = [weak = std::weak_ptr<GVFB>(std::static_pointer_cast<GVFB>(shared_from_this())),
                     callback = std::move(callback)](const Value& answer) {
        auto self = weak.lock();
        const auto record = answer.toTable();
        if (self && record) {
            const Value id = record->get("id");
            // A number is turned into text, and any other type leaves the id empty, which
            // withUserId treats as unknown.
            self->currentUserId_ = id.isString()   ? id.asString()
                                   : id.isNumber() ? formatNumber(id.asNumber())
                                                   : std::string();
        }
        if (callback) callback(answer);
    };
    request(platform::percentEncode(userId), std::nullopt, nullptr, std::move(remember), true,
            Handler::Single);
}

void GVFB::getUserFriends(Callback callback, const std::string& userId) {
    request(platform::percentEncode(userId) + "/friends", std::nullopt, nullptr,
            std::move(callback), true, Handler::List);
}

void GVFB::getUserFriendsWithApp(Callback callback, const std::string& userId) {
    // The query must keep asking for `installed`, since the filter tests that field on every
    // entry.
    request(platform::percentEncode(userId) + "/friends?fields=name,installed", std::nullopt,
            nullptr, std::move(callback), true, Handler::FilteredList,
            Table::of({{"installed", true}}));
}

void GVFB::likeObject(const std::string& objectId, Callback callback) {
    // The answer itself is not kept: with a fresh buffer and the None handler, the callback
    // receives an empty table.
    request(platform::percentEncode(objectId) + "/likes", "POST", nullptr, std::move(callback),
            true, Handler::None);
}

bool GVFB::didLogin() {
    // Reads the stored mark and not loggedIn_, so it can be true before this module has opened a
    // session.
    return settings_ && settings_->read(kDidLoginKey).truthy();
}

// --- Direct posts to the graph interface ---

void GVFB::withUserId(std::function<void(const std::string& userId)> step) {
    // A known id runs the step at once, within the call. Otherwise the user is fetched through the
    // queue, possibly after a login, and the step runs only if that yields an id.
    if (!currentUserId_.empty()) {
        step(currentUserId_);
        return;
    }
    getUserInfo([weak = std::weak_ptr<GVFB>(std::static_pointer_cast<GVFB>(shared_from_this())),
                 step = std::move(step)](const Value&) {
        auto self = weak.lock();
        if (self && !self->currentUserId_.empty()) step(self->currentUserId_);
    });
}

void GVFB::postToGraph(const std::string& pathAndQuery,
                       std::function<void(const Value&)> answered) {
    // Without a token the answer is an empty Value, given within the call; completeAchievement
    // reads that as not done.
    if (appToken_.empty()) {
        warn(kModule, "postToGraph", "no appToken in configGVFB, nothing is posted!");
        answered(Value());
        return;
    }
    platform::HttpRequest post;
    post.method = "POST";
    post.url = graphBase() + pathAndQuery;
    // The token travels in the body, never in an address that may be printed.
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    post.body = "access_token=" + platform::percentEncode(appToken_);
    platform::Runtime::current().service<platform::HttpClient>().request(
        std::move(post), [answered = std::move(answered)](const platform::HttpResponse& response) {
            const auto decoded = json::decode(response.body);
            auto record = decoded ? decoded->toTable() : nullptr;
            // After a request, the callers always get a table: a body that holds none becomes an
            // empty one.
            if (!record) record = Table::make();
            // A failed transfer gets an error field of its own unless the body brought one, so
            // callers need to test only that field.
            if (response.isError && !record->has("error")) {
                record->set("error", Table::of({{"message", response.errorMessage}}));
            }
            answered(record);
        });
}

void GVFB::setScore(double score, std::function<void()> callback) {
    // Capturing this is sound because withUserId runs the step either within this call or while it
    // holds a lock on the module.
    withUserId([this, score, callback = std::move(callback)](const std::string& userId) {
        postToGraph(platform::percentEncode(userId) + "/scores?score=" + formatNumber(score),
                    [callback](const Value&) {
                        // The answer is not examined, so the callback also runs after a failed
                        // post or when no token is set.
                        if (callback) callback();
                    });
    });
}

void GVFB::completeAchievement(const std::string& achievementURL, Callback callback) {
    withUserId([this, achievementURL, callback = std::move(callback)](const std::string& userId) {
        postToGraph(platform::percentEncode(userId) +
                        "/achievements?achievement=" + platform::percentEncode(achievementURL),
                    [callback](const Value& answer) {
                        const auto record = answer.toTable();
                        const auto error = record ? record->table("error") : nullptr;
                        // The code may arrive as a number or as text, and the two do not compare
                        // equal, so both forms are tested. No table means not done, no error means
                        // done, and of the errors only 3501 counts as done.
                        const Value code = error ? error->get("code") : Value();
                        // 3501: the achievement had already been granted.
                        const bool done = !record ? false
                                          : !record->has("error")
                                              ? true
                                              : code == Value(3501) || code == Value("3501");
                        if (callback) callback(Table::of({{"didComplete", done}}));
                    });
    });
}

}  // namespace gv
