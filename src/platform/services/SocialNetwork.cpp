/*
 * Holds two social networks: one for the desktop, whose only answer is a failed login, and one for
 * tests that logs calls and plays the service's part. In the recording one the service methods
 * append a Call and login() also stores the handler; the answer methods build an Event and send it
 * through deliver() to that handler. Nothing is answered by itself there, so a test logs in first
 * and then answers.
 */
#include "platform/services/SocialNetwork.hpp"

#include "platform/core/Function.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

std::shared_ptr<SocialNetwork> SocialNetwork::createDefault(Runtime& runtime) {
    return std::make_shared<DesktopSocialNetwork>(runtime);
}

const char* SocialNetwork::typeName(Event::Type type) {
    switch (type) {
        case Event::Type::Session:
            return "session";
        case Event::Type::Request:
            return "request";
        case Event::Type::Dialog:
            return "dialog";
    }
    // Reached only by a value outside the enum; it matches the default type of an Event.
    return "request";
}

const char* SocialNetwork::phaseName(Event::Phase phase) {
    switch (phase) {
        case Event::Phase::None:
            return "";
        case Event::Phase::Login:
            return "login";
        case Event::Phase::Logout:
            return "logout";
        case Event::Phase::LoginFailed:
            return "loginFailed";
        case Event::Phase::LoginCancelled:
            return "loginCancelled";
    }
    return "";
}

void DesktopSocialNetwork::login(const std::string&, Handler handler,
                                 const std::vector<std::string>&) {
    if (!handler) return;
    // Answered from the event loop, never inside the caller's own call.
    runtime_.timers().performWithDelay(0, gv::makeProcedure([handler](const gv::Args&) {
                                           Event failed;
                                           failed.type = Event::Type::Session;
                                           failed.phase = Event::Phase::LoginFailed;
                                           failed.response = "no social network on this device";
                                           handler(failed);
                                       }));
}

void RecordingSocialNetwork::login(const std::string& appId, Handler handler,
                                   const std::vector<std::string>& permissions) {
    // Replaced even by an empty handler, after which deliver() returns false. logout() leaves it
    // in place, so a test can still answer with the Logout phase.
    handler_ = std::move(handler);
    // The fields are filled by position: kind, appId, permissions, path, method, params.
    calls_.push_back(Call{"login", appId, permissions, {}, {}, {}});
}

void RecordingSocialNetwork::logout() {
    calls_.push_back(Call{"logout", {}, {}, {}, {}, {}});
}

void RecordingSocialNetwork::request(const std::string& path,
                                     const std::optional<std::string>& method,
                                     const gv::TablePtr& params) {
    calls_.push_back(Call{"request", {}, {}, path, method, params});
}

void RecordingSocialNetwork::showDialog(const std::string& action, const gv::TablePtr& params) {
    calls_.push_back(Call{"dialog", {}, {}, action, {}, params});
}

void RecordingSocialNetwork::publishInstall(const std::string& appId) {
    calls_.push_back(Call{"publishInstall", appId, {}, {}, {}, {}});
}

std::vector<RecordingSocialNetwork::Call> RecordingSocialNetwork::callsOf(
    const std::string& kind) const {
    std::vector<Call> out;
    for (const auto& call : calls_) {
        if (call.kind == kind) out.push_back(call);
    }
    return out;
}

// The handler runs inside this call, not on a later frame, so a test can check its effects as soon
// as this returns.
bool RecordingSocialNetwork::deliver(const Event& event) {
    if (!handler_) return false;
    auto handler = handler_;  // the handler may log in again and replace it
    handler(event);
    return true;
}

bool RecordingSocialNetwork::answerSession(Event::Phase phase) {
    Event event;
    event.type = Event::Type::Session;
    event.phase = phase;
    return deliver(event);
}

bool RecordingSocialNetwork::answerRequest(const std::string& body) {
    Event event;
    event.type = Event::Type::Request;
    event.response = body;
    return deliver(event);
}

// The event carries no body: response stays empty and isError false.
bool RecordingSocialNetwork::answerDialog() {
    Event event;
    event.type = Event::Type::Dialog;
    return deliver(event);
}

// The phase stays None, so even a Session error has an empty phase name and is told by isError.
bool RecordingSocialNetwork::answerError(Event::Type type, const std::string& message) {
    Event event;
    event.type = type;
    event.isError = true;
    event.response = message;
    return deliver(event);
}

}  // namespace platform
