#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Runtime;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Measured on the runtime's clock from the moment the request is made.
    double timeoutMs = 30000;
    // When set, the answer's body is written to this file (only when the answer is a success;
    // the file is replaced whole) instead of being kept in the response.
    std::optional<std::filesystem::path> downloadTo;
    // The most bytes of body the answer may bring; a larger one fails as a transport failure.
    // Unset: kMaxBodyBytes, or kMaxDownloadBytes for a download.
    std::optional<std::size_t> maxBodyBytes = std::nullopt;

    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
    static constexpr std::size_t kMaxDownloadBytes = 16 * 1024 * 1024;
    // The body limit this request runs under.
    std::size_t bodyLimit() const {
        return maxBodyBytes.value_or(downloadTo ? kMaxDownloadBytes : kMaxBodyBytes);
    }
};

struct HttpResponse {
    // A transport failure or a status outside 200..299.
    bool isError = false;
    // No whole answer arrived: no network, the server unreachable, a time-out, an answer larger
    // than the request allows, or a host that is not set. Any answer, whatever its status, is none.
    bool transportFailed = false;
    // The address's host is one of the reserved ".invalid" hosts of unset services: nothing was
    // sent.
    bool hostUnset = false;
    long status = 0;  // 0 when no answer arrived
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string errorMessage;
    std::optional<std::filesystem::path> file;  // the downloaded file
};

// Asynchronous HTTP over libcurl's multi interface. Transfers advance when the runtime polls the
// client in the Network phase of each frame; listeners run there, on the event loop.
class HttpClient {
public:
    using Listener = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    explicit HttpClient(Runtime& runtime);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Whether the address names a host that can exist: false for the reserved ".invalid" hosts
    // that unset services default to, to which nothing is ever sent.
    static bool hostIsSet(const std::string& url);

    // Starts a request; the listener hears its outcome on a later frame.
    RequestId request(HttpRequest request, Listener listener);
    // Drops a pending request without calling its listener.
    void cancel(RequestId id);
    std::size_t pendingCount() const { return transfers_.size(); }

    // Advances the transfers and delivers the finished ones. Called once per frame.
    void poll();
    // Blocks until some transfer has network activity or the time passes (for waiting loops).
    void waitForActivity(int maxMs);

private:
    struct Transfer;
    void startCurl();
    void finish(Transfer& transfer, HttpResponse response);

    Runtime& runtime_;
    void* multi_ = nullptr;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 1;
    int frameStep_ = 0;
};

}  // namespace platform
