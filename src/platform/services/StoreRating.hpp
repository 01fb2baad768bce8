#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Runtime;

// The store's rate-this-app popup.
class StoreRating {
public:
    struct Request {
        std::string iOSAppId;
        std::optional<std::string> nookAppEAN;
        std::string androidAppPackageName;
        // The Android stores the popup may offer ("google", "amazon").
        std::vector<std::string> supportedAndroidStores;
    };

    virtual ~StoreRating() = default;

    // The desktop: no store popup.
    static std::shared_ptr<StoreRating> createDefault(Runtime& runtime);

    // Shows the popup; false when it could not be shown.
    virtual bool showPopup(const Request& request) = 0;
};

// A desktop has no store to rate in: the popup is never available.
class DesktopStoreRating final : public StoreRating {
public:
    bool showPopup(const Request&) override { return false; }
};

// For tests: records the requests and answers as told.
class RecordingStoreRating final : public StoreRating {
public:
    explicit RecordingStoreRating(bool available = true) : available_(available) {}

    bool showPopup(const Request& request) override {
        requests_.push_back(request);
        return available_;
    }
    void setAvailable(bool available) { available_ = available; }
    const std::vector<Request>& requests() const { return requests_; }

private:
    bool available_;
    std::vector<Request> requests_;
};

}  // namespace platform
