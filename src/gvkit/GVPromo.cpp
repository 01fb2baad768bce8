/*
 * Fetches a promotions document over HTTP, keeps its offers by event name and shows them as native
 * alerts whose second button starts a purchase. An answer passes through addPromotions into
 * promotions_, and then the offer of `InitPromotion` is tried at once; displayPromo serves other
 * events by name. Show counts are kept in a file under the offer's id and read again for each
 * display. The callbacks hold the module and the shop weakly, so a pending request or an open
 * alert keeps neither alive.
 */
#include "gvkit/GVPromo.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVProducts.hpp"
#include "gvkit/GVShop.hpp"
#include "gvkit/GVTableToFile.hpp"
#include "gvkit/PromotionsDocument.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"

namespace gv {

namespace {

// Handed to readPromotions as its test for credit names. Without `configGVCredits` it is false for
// every name.
bool isConfiguredCredit(const std::string& name) {
    const auto credits = globalTable("configGVCredits");
    return credits && credits->has(name);
}

}  // namespace

std::shared_ptr<GVPromo> GVPromo::load() {
    requireLibraryModule("GVProducts");
    auto module =
        std::make_shared<GVPromo>(requireLibraryModule("GVShop").toObject<GVShop>(),
                                  requireLibraryModule("GVTableToFile").toObject<GVTableToFile>());
    setGlobal("GVPromo", module);
    // The module owns the listener, so a strong reference inside it would form a cycle and the
    // module would never be freed.
    const std::weak_ptr<GVPromo> weak = module;
    module->resumeListener_ = makeFunction([weak](const Args& args) {
        const auto event = arg(args, 0).toTable();
        auto self = weak.lock();
        if (self && event && event->get("type") == Value("applicationResume")) self->fetch();
        return Value();
    });
    platform::Runtime::current().events().addEventListener("system",
                                                           Value(module->resumeListener_));
    // Runs after construction because fetch calls shared_from_this, which needs an owning
    // shared_ptr and so cannot be used from the constructor.
    module->fetch();
    return module;
}

GVPromo::GVPromo(std::shared_ptr<GVShop> shop, std::shared_ptr<GVTableToFile> files)
    : shop_(std::move(shop)), files_(std::move(files)) {}

// Fetching ---------------------------------------------------------------------------------------

void GVPromo::fetch() {
    const auto config = globalTable("configGVPromo");
    const auto url = config ? config->string("url") : std::nullopt;
    // Without a configured address nothing is requested, and offers read earlier stay in place.
    if (!url) return;
    platform::HttpRequest request;
    request.url = *url;
    const std::weak_ptr<GVPromo> weak = std::static_pointer_cast<GVPromo>(shared_from_this());
    platform::Runtime::current().service<platform::HttpClient>().request(
        request, [weak](const platform::HttpResponse& response) {
            if (auto self = weak.lock()) self->answered(response);
        });
}

void GVPromo::answered(const platform::HttpResponse& response) {
    // A failed fetch waits for the next resume.
    if (response.isError || response.body.empty()) return;
    addPromotions(response.body);
    // Reached after each usable answer, so this offer is tried again at every resume and only its
    // limit stops it.
    displayPromo(kInitPromotion);
}

void GVPromo::addPromotions(const std::string& body) {
    const auto reading = readPromotions(body, isConfiguredCredit);
    // Printed before the test below, so the messages appear even when the document yields no
    // promotions.
    for (const auto& line : reading.messages) platform::print(line);
    if (!reading.promotions) return;
    for (const auto& [event, entry] : *reading.promotions) {
        Promotion promotion;
        // A product is given either as a full record, which gets the query functions and joins the
        // catalogue, or as a name to look up there.
        if (const auto record = entry.product.toTable()) {
            GVProducts::addProductFunctions(record);
            GVProducts::addNewProduct(record);
            promotion.product = record;
        } else if (!entry.product.isNil() && globalTable("configGVProducts")) {
            // getProduct treats a missing `configGVProducts` as an error, so the branch tests for
            // the table first and otherwise leaves the product null.
            promotion.product = GVProducts::getProduct(entry.product);
        }
        promotion.text = entry.alertText;
        promotion.id = entry.id;
        promotion.limit = entry.limit;
        promotion.acceptButton = entry.acceptButton;
        promotion.refuseButton = entry.refuseButton;
        // Replaces the offer of the same event; events absent from the new document keep their
        // earlier offers.
        promotions_[event] = std::move(promotion);
    }
}

// Showing ----------------------------------------------------------------------------------------

const GVPromo::Promotion* GVPromo::promotion(const std::string& eventName) const {
    // The pointer leads into promotions_. Map entries do not move, but a later fetch can overwrite
    // the offer behind it, so it should not be held across callbacks.
    const auto it = promotions_.find(eventName);
    return it == promotions_.end() ? nullptr : &it->second;
}

TablePtr GVPromo::counts() {
    if (!files_) return Table::make();
    const Value stored = files_->read(kCountsFile);
    // A stored value of false starts an empty record quietly. Any other value that is not a table
    // is moved aside with a warning, so the next write does not replace it.
    if (stored == Value(false)) return Table::make();
    if (const auto table = stored.toTable()) return table;
    const auto aside = files_->keepAside(kCountsFile);
    platform::print(std::string("GVPromo :: Warning :: ") + kCountsFile + " could not be read" +
                    (aside ? "; it is kept as " + *aside : "") +
                    " and the offers are counted again");
    return Table::make();
}

double GVPromo::showCount(const std::string& id) {
    const auto entry = counts()->table(id);
    return entry ? entry->numberOr("showCount", 0) : 0;
}

void GVPromo::displayPromo(const std::string& eventName) {
    const auto* offer = promotion(eventName);
    if (!offer) return;
    const auto record = counts();
    const auto entry = record->table(offer->id);
    const double count = entry ? entry->numberOr("showCount", 0) : 0;
    // A negative limit means no limit, and 0 never shows. With limit 1 the first call sees 0 >= 1,
    // which is false, and shows the offer; the next sees 1 >= 1 and returns.
    if (offer->limit >= 0 && count >= offer->limit) return;
    // Counted before the player answers.
    record->set(offer->id, Table::of({{"showCount", count + 1}}));
    // The whole record is written back, so the counts of other offers survive.
    if (files_) files_->write(Value(record), kCountsFile);

    // Copied out of the offer because a fetch may replace that offer while the alert is still
    // open.
    const TablePtr product = offer->product;
    const std::weak_ptr<GVShop> shop = shop_;
    platform::Runtime::current().service<platform::NativeAlerts>().show(
        {"Special Offer", offer->text, {offer->refuseButton, offer->acceptButton}},
        [shop, product](int button) {
            // Buttons count from 1 in the order given above: 1 refuses and 2 accepts. Swapping the
            // labels would need a change here too.
            if (button != 2) return;
            if (auto buyer = shop.lock()) buyer->buy(product);
        });
}

}  // namespace gv
