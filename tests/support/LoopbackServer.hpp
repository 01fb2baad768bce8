#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// An HTTP server on 127.0.0.1 for tests that speak HTTP, started by the constructor on a free
// port and stopped by the destructor. Unknown paths answer 404; a held path answers only when
// the test releases it (or the server stops).
class LoopbackServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
        // The request target as sent: the path still escaped, with its query.
        std::string target;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        // The body is sent over and over, without end, until the client stops reading.
        bool endless = false;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path) const;
    std::string host() const;

    // Answers every request for the path (any method) with the reply.
    void answer(const std::string& path, Reply reply);
    // Requests for the path wait until release().
    void hold(const std::string& path);
    void release();

    std::vector<Received> received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
