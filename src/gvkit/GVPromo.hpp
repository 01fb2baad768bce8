#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace platform {
struct HttpResponse;
}

namespace gv {

class GVShop;
class GVTableToFile;

// Special offers of the studio's promotions document (`url` of `configGVPromo`), fetched when the
// module loads and at every resume: an offer is an alert "Special Offer" whose accept button buys
// a product with credits. Each offer shows a limited number of times, counted in "GVPromo.json".
// Published as `GVPromo`.
class GVPromo : public Module {
public:
    static constexpr const char* kCountsFile = "GVPromo.json";
    static constexpr const char* kInitPromotion = "InitPromotion";

    struct Promotion {
        TablePtr product;  // null when the name is not in the product table
        std::string text;
        std::string id;
        double limit = 1;
        std::string acceptButton;
        std::string refuseButton;
    };

    // Makes the module, publishes it, listens to resumes and fetches.
    static std::shared_ptr<GVPromo> load();
    GVPromo(std::shared_ptr<GVShop> shop, std::shared_ptr<GVTableToFile> files);

    // Requests the document, when one is configured.
    void fetch();
    // Shows the offer of the event name when its limit allows.
    void displayPromo(const std::string& eventName);

    const Promotion* promotion(const std::string& eventName) const;
    // The shows counted for an offer id so far.
    double showCount(const std::string& id);

private:
    void answered(const platform::HttpResponse& response);
    void addPromotions(const std::string& body);
    // The counts file's record; an unreadable file is kept aside and counting starts again.
    TablePtr counts();

    std::shared_ptr<GVShop> shop_;
    std::shared_ptr<GVTableToFile> files_;
    std::map<std::string, Promotion> promotions_;
    FunctionPtr resumeListener_;
};

}  // namespace gv
