/*
 * Runs HTTP transfers without blocking the frame. request() sets up a curl handle and files its
 * Transfer under an id; poll(), run as a frame step, lets curl work, moves ended transfers out of
 * the map and hands each to finish(), which saves a download and calls the listener. Requests to
 * reserved hosts take the same path without a curl handle, so code that touches a handle has to
 * rule them out first. The curl set is made by the first request that needs it and lives as long
 * as the client.
 */
#include "platform/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/core/TextCase.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/ReservedHosts.hpp"
#include "platform/runtime/CallbackGuard.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {

void initialiseCurlOnce() {
    // A static local is initialised once even with several threads. If the lambda throws, it stays
    // uninitialised and the next call tries again.
    static const bool initialised = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not start");
        }
        return true;
    }();
    (void)initialised;
}

// The header holds the set as void*, so that its users need not include curl's headers.
CURLM* asMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Curl keeps raw pointers to this object, its error buffer and its request body, so it must stay
// at one address while the handle lives. The map owns it through a unique_ptr, which can be moved
// without moving the object.
struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    Listener listener;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    double startedAt = 0;
    std::string body;
    std::map<std::string, std::string> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Set for an address whose host can never exist; the transfer fails at the next poll.
    bool unreachable = false;
    // The answer outgrew its limits; the transfer was broken off.
    bool tooLarge = false;
    std::size_t headerBytes = 0;

    // The handle goes first because it still refers to the header list. Whoever destroys a
    // Transfer must already have taken its handle out of the multi set.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    // Returning less than was handed over makes curl break the transfer off.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The stored body never exceeds the limit, so the subtraction cannot wrap, while adding
        // the sizes could. A body of exactly the limit passes: with 1,048,000 of 1,048,576 bytes
        // stored, 576 more are taken and 577 are refused.
        if (bytes > transfer.request.bodyLimit() - transfer.body.size()) {
            transfer.tooLarge = true;
            return 0;
        }
        transfer.body.append(data, bytes);
        return bytes;
    }

    // Curl hands over one header line per call. "Content-Type: text/html" is stored as
    // "content-type" with the value "text/html"; a status line has no colon and is skipped. A
    // repeated name keeps its last value, also across redirects.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        transfer.headerBytes += bytes;
        if (transfer.headerBytes > kMaxHeaderBytes) {
            transfer.tooLarge = true;
            return 0;
        }
        const std::string line(data, bytes);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            transfer.headers[lowerCase(trimmed(line.substr(0, colon)))] =
                trimmed(line.substr(colon + 1));
        }
        return bytes;
    }

    // Headers of all answers along the redirects together.
    static constexpr size_t kMaxHeaderBytes = 256 * 1024;
};

HttpClient::HttpClient(Runtime& runtime) : runtime_(runtime) {
    // The step captures this, so the client must not change its address while the step is
    // registered.
    frameStep_ = runtime_.addFrameStep(FramePhase::Network, [this] { poll(); });
}

HttpClient::~HttpClient() {
    // The comparison only looks at the address, so a runtime that is no longer the current one is
    // not called.
    if (Runtime::currentOrNull() == &runtime_) runtime_.removeFrameStep(frameStep_);
    // Curl wants this order: handles leave the set, then they are cleaned up (by clearing the
    // map), then the set itself.
    for (auto& [id, transfer] : transfers_)
        if (transfer->easy && multi_) curl_multi_remove_handle(asMulti(multi_), transfer->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

void HttpClient::startCurl() {
    // Started with the first request: curl brings its TLS library up, megabytes a game that
    // never asks the network for anything need not pay.
    if (multi_) return;
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl could not make a transfer set");
}

namespace {

// A request to a reserved ".invalid" host fails at once without asking any name server.
bool hasReservedInvalidHost(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool invalid = false;
    char* host = nullptr;
    // A URL that curl cannot parse counts as not reserved, so it goes on to a normal transfer.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        invalid = isReservedInvalidHost(host);
        // curl_url_get hands out a copy that the caller has to free.
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return invalid;
}

}  // namespace

bool HttpClient::hostIsSet(const std::string& url) {
    return !hasReservedInvalidHost(url);
}

// Ids count up from 1 and are not reused, so 0 never names a request. The listener is not called
// from here, even when the outcome is already known.
HttpClient::RequestId HttpClient::request(HttpRequest request, Listener listener) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->request = std::move(request);
    transfer->listener = std::move(listener);
    transfer->startedAt = runtime_.getTimer();
    const RequestId id = transfer->id;
    transfer->unreachable = hasReservedInvalidHost(transfer->request.url);
    // Filed without a handle and without starting curl; poll() reports the failure.
    if (transfer->unreachable) {
        transfers_.emplace(id, std::move(transfer));
        return id;
    }
    startCurl();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) throw std::runtime_error("libcurl could not make a transfer");

    CURL* easy = transfer->easy;
    // Refers to the request stored in the transfer, not to the moved-from parameter, because curl
    // does not copy the body given as CURLOPT_POSTFIELDS.
    const auto& r = transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so an answer cannot lead the transfer to a "file:"
    // address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // An answer that announces a larger body is refused before it comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(r.bodyLimit(), INT64_MAX)));
    // GET and HEAD ignore the request's body. HEAD needs CURLOPT_NOBODY, or curl would wait for a
    // body that does not come.
    if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // CURLOPT_POSTFIELDS makes the transfer a POST, and the custom request replaces only the
        // verb. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    for (const auto& [name, value] : r.headers) {
        // curl_slist_append copies the text, so the temporary string may go. The list itself has
        // to outlive the transfer.
        transfer->headerList =
            curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
    }
    // Without this, curl adds "Expect: 100-continue" to bodies and waits for the server's go-ahead.
    transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    curl_multi_add_handle(asMulti(multi_), easy);
    transfers_.emplace(id, std::move(transfer));
    return id;
}

// An unknown or finished id is ignored. While poll() delivers its outcomes, those transfers have
// already left the map, so cancelling one of them changes nothing.
void HttpClient::cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // The handle must leave the set before erasing the transfer cleans it up.
    if (!it->second->unreachable) curl_multi_remove_handle(asMulti(multi_), it->second->easy);
    transfers_.erase(it);
}

// Only a success is written to the file; a failed download keeps its body in the response. If
// writing fails, isError is set while transportFailed stays false and the status stays as
// received.
void HttpClient::finish(Transfer& transfer, HttpResponse response) {
    if (transfer.request.downloadTo && !response.isError) {
        if (auto failure = Files::writeText(*transfer.request.downloadTo, response.body)) {
            response.isError = true;
            response.errorMessage = *failure;
        } else {
            response.file = transfer.request.downloadTo;
        }
        response.body.clear();
    }
    // Checked after the download, so a request without a listener still saves its file.
    if (!transfer.listener) return;
    // The address without its query, which may carry what is nobody's business.
    const auto& url = transfer.request.url;
    const std::string where = transfer.request.method + " " + url.substr(0, url.find('?'));
    runCallback("a network listener", where, [&] { transfer.listener(response); });
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    int running = 0;
    // There is no set yet when the only requests so far went to reserved hosts.
    if (multi_) curl_multi_perform(asMulti(multi_), &running);

    // Collect the finished and timed-out transfers first: listeners may start new requests.
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> done;
    // These go first because they have no handle, and the time-out loop below passes each
    // remaining handle to curl.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (!it->second->unreachable) {
            ++it;
            continue;
        }
        HttpResponse response;
        response.isError = true;
        response.transportFailed = true;
        response.hostUnset = true;
        response.errorMessage = "the host is not set";
        done.emplace_back(std::move(it->second), std::move(response));
        it = transfers_.erase(it);
    }
    int queued = 0;
    while (CURLMsg* message = multi_ ? curl_multi_info_read(asMulti(multi_), &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& entry) {
            return entry.second->easy == message->easy_handle;
        });
        if (it == transfers_.end()) continue;
        HttpResponse response;
        // The reference stays valid after the unique_ptr moves into done, since only the pointer
        // moves.
        Transfer& transfer = *it->second;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
        response.headers = std::move(transfer.headers);
        // Tested before the general failure, because breaking off in a callback also gives a curl
        // error. CURLE_FILESIZE_EXCEEDED covers a size announced up front, where onBody may not
        // have run at all.
        if (transfer.tooLarge || message->data.result == CURLE_FILESIZE_EXCEEDED) {
            response.isError = true;
            response.transportFailed = true;
            response.body.clear();
            response.errorMessage = "the answer is larger than " +
                                    std::to_string(transfer.request.bodyLimit()) +
                                    " bytes of body (or its headers too long)";
        } else if (message->data.result != CURLE_OK) {
            response.isError = true;
            response.transportFailed = true;
            // The buffer holds the more detailed text when curl wrote one; otherwise the general
            // text for the code is used.
            response.errorMessage = transfer.errorBuffer[0]
                                        ? transfer.errorBuffer
                                        : curl_easy_strerror(message->data.result);
        } else if (response.status < 200 || response.status > 299) {
            response.isError = true;
            // The server did answer, so transportFailed stays false and the listener gets the body
            // and headers.
            response.errorMessage = "HTTP status " + std::to_string(response.status);
        }
        // Removing the handle invalidates the message, so its result has to be read before this.
        curl_multi_remove_handle(asMulti(multi_), transfer.easy);
        done.emplace_back(std::move(it->second), std::move(response));
        transfers_.erase(it);
    }
    // Time-outs come after the finished messages, so a transfer that completes in this poll counts
    // as complete even when it is late. With a start at 1000 and a limit of 30000, the first poll
    // at 31000 or later ends it.
    const double now = runtime_.getTimer();
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& transfer = *it->second;
        if (now - transfer.startedAt < transfer.request.timeoutMs) {
            ++it;
            continue;
        }
        HttpResponse response;
        response.isError = true;
        response.transportFailed = true;
        response.errorMessage = "timed out";
        curl_multi_remove_handle(asMulti(multi_), transfer.easy);
        done.emplace_back(std::move(it->second), std::move(response));
        it = transfers_.erase(it);
    }
    // No iterator into the map is in use any more, so listeners may call request() or cancel().
    // What they start waits for a later poll.
    for (auto& [transfer, response] : done) finish(*transfer, std::move(response));
}

void HttpClient::waitForActivity(int maxMs) {
    // Requests to reserved hosts alone have no activity to wait for; the next poll() ends them.
    if (transfers_.empty() || !multi_) return;
    int ready = 0;
    // Unlike curl_multi_wait, this also sleeps when curl has no sockets to watch yet. It delivers
    // nothing, so a waiting loop has to call poll() as well.
    curl_multi_poll(asMulti(multi_), nullptr, 0, maxMs, &ready);
}

}  // namespace platform
