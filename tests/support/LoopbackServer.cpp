/*
 * Serves canned HTTP replies to tests from a background thread. The constructor binds the port,
 * starts the listening thread and returns once the server runs. From then on the test thread
 * changes replies and held paths while handler threads read them, so both sides take the one
 * mutex. A request is first recorded, then waits if its path is held, and only then looks up its
 * reply, so a reply set during the wait still counts.
 */
#include "support/LoopbackServer.hpp"

#include <httplib.h>

#include <set>
#include <stdexcept>

namespace testing_support {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool releasing = false;
    std::map<std::string, Reply> replies;
    std::set<std::string> held;
    std::vector<Received> received;

    void handle(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(mutex);
        Received r{request.method, request.path, {}, request.body, request.target};
        // A header sent twice keeps only the last value, because the map holds one entry per name.
        for (const auto& [name, value] : request.headers) r.headers[name] = value;
        received.push_back(std::move(r));
        if (held.count(request.path)) {
            // The wait gives up the mutex, so other requests and received() go on meanwhile. The
            // flag is never set back: after the first release() a held path no longer waits.
            released.wait(lock, [this] { return releasing; });
        }
        auto it = replies.find(request.path);
        if (it == replies.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.status = it->second.status;
        if (it->second.endless) {
            // Written 64 KiB at a time, so the answer grows as fast as a real one can.
            const std::string unit = it->second.body.empty() ? "x" : it->second.body;
            // Only whole copies are added: a 5-byte body is repeated 13108 times, which gives
            // 65540 bytes.
            std::string chunk;
            while (chunk.size() < 64 * 1024) chunk += unit;
            // The provider runs after handle() has returned and the lock is gone, so it owns a
            // copy of the chunk.
            response.set_chunked_content_provider(
                it->second.contentType, [chunk](std::size_t, httplib::DataSink& sink) {
                    return sink.is_writable() && sink.write(chunk.data(), chunk.size());
                });
            return;
        }
        response.set_content(it->second.body, it->second.contentType);
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        impl_->handle(request, response);
    };
    // One request per connection, so stopping never waits for idle keep-alive connections.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.Get(".*", handler);
    impl_->server.Post(".*", handler);
    impl_->server.Put(".*", handler);
    impl_->server.Delete(".*", handler);
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("the loopback server found no port");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    // A handler still waiting would keep the server's thread from finishing, and join() would
    // hang.
    release();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string LoopbackServer::host() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://" + host() + path;
}

void LoopbackServer::answer(const std::string& path, Reply reply) {
    const std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->replies[path] = std::move(reply);
}

void LoopbackServer::hold(const std::string& path) {
    const std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->held.insert(path);
}

void LoopbackServer::release() {
    {
        const std::lock_guard<std::mutex> lock(impl_->mutex);
        // Set under the mutex, so that a handler between its check and its sleep can't miss the
        // notification.
        impl_->releasing = true;
    }
    impl_->released.notify_all();
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    const std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

}  // namespace testing_support
