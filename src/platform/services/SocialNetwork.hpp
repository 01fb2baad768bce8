#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Table.hpp"

namespace platform {

class Runtime;

// The social-network service: a session opened with the application's id and a handler, graph
// requests and dialogs inside it, and the install report. Every answer reaches the handler given
// at the latest login, on a later frame.
class SocialNetwork {
public:
    struct Event {
        enum class Type { Session, Request, Dialog };
        // For a session event: what became of the session.
        enum class Phase { None, Login, Logout, LoginFailed, LoginCancelled };

        Type type = Type::Request;
        Phase phase = Phase::None;
        // A failed exchange (the service's error, or an answer that is an error).
        bool isError = false;
        // The answer's body, or the error message.
        std::string response;
    };
    using Handler = std::function<void(const Event& event)>;

    virtual ~SocialNetwork() = default;

    // The desktop service: there is no social network on a desktop.
    static std::shared_ptr<SocialNetwork> createDefault(Runtime& runtime);

    virtual void login(const std::string& appId, Handler handler,
                       const std::vector<std::string>& permissions) = 0;
    virtual void logout() = 0;
    // A graph request: a path below the graph interface (with its own query, when it has one),
    // a method (the service's read when absent) and parameters.
    virtual void request(const std::string& path, const std::optional<std::string>& method,
                         const gv::TablePtr& params) = 0;
    virtual void showDialog(const std::string& action, const gv::TablePtr& params) = 0;
    // Tells the network that the application was installed.
    virtual void publishInstall(const std::string& appId) = 0;

    // "session", "request", "dialog" and "login", "logout", "loginFailed", "loginCancelled".
    static const char* typeName(Event::Type type);
    static const char* phaseName(Event::Phase phase);
};

// On the desktop no network answers: every login fails on the next frame, so nothing waits for
// it, and nothing is ever sent.
class DesktopSocialNetwork final : public SocialNetwork {
public:
    explicit DesktopSocialNetwork(Runtime& runtime) : runtime_(runtime) {}

    void login(const std::string& appId, Handler handler,
               const std::vector<std::string>& permissions) override;
    void logout() override {}
    void request(const std::string&, const std::optional<std::string>&,
                 const gv::TablePtr&) override {}
    void showDialog(const std::string&, const gv::TablePtr&) override {}
    void publishInstall(const std::string&) override {}

private:
    Runtime& runtime_;
};

// For tests: records every call and lets the test answer through the latest login's handler.
class RecordingSocialNetwork final : public SocialNetwork {
public:
    struct Call {
        std::string kind;  // "login", "logout", "request", "dialog", "publishInstall"
        std::string appId;
        std::vector<std::string> permissions;
        std::string path;  // request path or dialog action
        std::optional<std::string> method;
        gv::TablePtr params;
    };

    void login(const std::string& appId, Handler handler,
               const std::vector<std::string>& permissions) override;
    void logout() override;
    void request(const std::string& path, const std::optional<std::string>& method,
                 const gv::TablePtr& params) override;
    void showDialog(const std::string& action, const gv::TablePtr& params) override;
    void publishInstall(const std::string& appId) override;

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(const std::string& kind) const;

    // Answers through the handler; false when no login gave one.
    bool deliver(const Event& event);
    bool answerSession(Event::Phase phase);
    bool answerRequest(const std::string& body);
    bool answerDialog();
    bool answerError(Event::Type type, const std::string& message);

private:
    std::vector<Call> calls_;
    Handler handler_;
};

}  // namespace platform
