/*
 * Lays images end to end along one axis and keeps the strip filled as it moves, removing those
 * that leave the screen and making them again beside a neighbour. create checks the options and
 * has initialize lay out the first images; after that each moveBackground call is one step. The
 * list of entries and slots_ run in parallel, entry s belonging to slots_[s - 1], and a slot may
 * be empty while its image is off screen. growth_ holds the side on which new images join, and
 * setVelocity turns it when the motion reverses.
 */
#include "gvkit/MovingBackground.hpp"

#include <cmath>
#include <string>

#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVMovingBackground";

double norm(const TablePtr& v) {
    return std::hypot(v->numberOr("x", 0), v->numberOr("y", 0));
}

// The direction table's own operations, called with the table first.
void writeVectorOperations(const TablePtr& sense) {
    sense->set("norm", makeFunction([](const Args& args) -> Value {
                   const auto v = arg(args, 0).toTable();
                   return v ? Value(norm(v)) : Value();
               }));
    // Changes the table in place. create calls it only after checking that one component is not
    // zero, so there is a length to divide by.
    sense->set("normalize", makeProcedure([](const Args& args) {
                   const auto v = arg(args, 0).toTable();
                   if (!v) return;
                   const double length = norm(v);
                   v->set("x", v->numberOr("x", 0) / length);
                   v->set("y", v->numberOr("y", 0) / length);
               }));
}

}  // namespace

std::shared_ptr<MovingBackground> MovingBackground::create(const TablePtr& options,
                                                           std::shared_ptr<GVUtil> util) {
    auto strip = std::shared_ptr<MovingBackground>(new MovingBackground());
    strip->util_ = std::move(util);
    strip->images_ = options->table("images");
    strip->sense_ = options->table("sense");
    strip->velocity_ = options->numberOr("velocity", 0);
    checkMessage(strip->images_ && strip->images_->length() > 0, "list of images is empty");
    const auto& sense = strip->sense_;
    checkMessage(sense != nullptr, "Sense must be either vertical or horizontal");
    const double sx = sense->numberOr("x", 0), sy = sense->numberOr("y", 0);
    // Exactly one component may differ from zero: (0, 0) and (1, 1) both fail, (0, -3) passes.
    checkMessage((sx != 0) != (sy != 0), "Sense must be either vertical or horizontal");

    writeVectorOperations(sense);
    // After this the direction has length 1, (0, -3) becoming (0, -1), so the velocity alone sets
    // how far a step goes.
    sense->function("normalize")->operator()({Value(sense)});
    // New images go on the side the strip comes from: a strip that starts against its sense
    // grows the other way.
    strip->growth_ = (sx < 0 || sy < 0) ? -1 : 1;
    // The starting velocity goes through setVelocity so that a negative one also turns growth_,
    // which so far reflects only the sense.
    const double velocity = strip->velocity_;
    strip->velocity_ = 0;
    strip->setVelocity(velocity);
    strip->initialize();
    return strip;
}

bool MovingBackground::horizontal() const {
    return sense_->numberOr("y", 0) == 0;
}

// Slots are counted from 1 here. The result is null for a number out of range and for a slot whose
// image is not there at the moment.
platform::DisplayObjectPtr MovingBackground::slotImage(std::size_t slot) const {
    if (slot < 1 || slot > slots_.size()) return nullptr;
    return slots_[slot - 1].image;
}

// The scale counts towards the length: an image 200 wide at scale 0.5 gives 50.
double MovingBackground::halfWidth(const platform::DisplayObject& image) {
    return image.width() * image.xScale() / 2;
}

double MovingBackground::halfHeight(const platform::DisplayObject& image) {
    return image.height() * image.yScale() / 2;
}

// A number is used as it is, a table gives a random value between its min and max, and anything
// else gives 0. With min 10 and max 30, a draw of 0.25 gives 15.
double MovingBackground::drawOffset(const Value& offset) {
    if (const auto n = offset.toNumber()) return *n;
    const auto range = offset.toTable();
    if (!range) return 0;
    const double min = range->numberOr("min", 0), max = range->numberOr("max", 0);
    return min + platform::Runtime::current().random().real() * (max - min);
}

// The entry is tried as an image file with its size, then as a sheet frame, then as a builder
// function, so one that has the fields of several kinds uses the first. The offsets are drawn
// afresh on each call, so an image made again may get another gap.
MovingBackground::Slot MovingBackground::makeImage(std::size_t entry) {
    const auto info = images_->table(entry);
    checkMessage(info != nullptr, "ERROR: GVMovingBackground - Images info not provided correctly");
    platform::DisplayObjectPtr image;
    if (info->has("file") && info->has("width") && info->has("height")) {
        const std::string file = info->stringOr("file", "");
        image = platform::display::newImageRect(nullptr, file, info->numberOr("width", 0),
                                                info->numberOr("height", 0));
        check(image != nullptr, kModule, "newImage", "cannot show the image file " + file);
    } else if (info->has("imageSheet") && info->has("sheetInfo") && info->has("imageName")) {
        Value sheet = info->get("imageSheet");
        // An image file names its sheet: pair it with the descriptor first.
        if (sheet.isString())
            sheet = Value(util_->newImageSheet(sheet, info->get("sheetInfo")).first);
        image = GVUtil::imageFromImageSheet(sheet, info->get("sheetInfo"), info->get("imageName"));
        check(image != nullptr, kModule, "newImage",
              "no frame " + info->get("imageName").describe() + " in the sheet");
    } else if (const auto builder = info->function("newImage")) {
        // The builder receives its own entry, so it can read further fields from it.
        image = (*builder)({Value(info)}).toObject<platform::DisplayObject>();
        check(image != nullptr, kModule, "newImage", "newImage returned no display object");
    } else {
        checkMessage(false, "ERROR: GVMovingBackground - Images info not provided correctly");
    }
    image->setReferencePoint(platform::ReferencePoint::Center);

    Slot slot{image};
    slot.offsetX = drawOffset(info->get("offsetX"));
    slot.offsetY = drawOffset(info->get("offsetY"));
    image->properties()->set("offsetX", slot.offsetX);
    image->properties()->set("offsetY", slot.offsetY);
    return slot;
}

bool MovingBackground::isOffScreen(const Slot& slot, const ScreenArea& screen) const {
    const auto& image = *slot.image;
    const double hw = halfWidth(image), hh = halfHeight(image);
    // Image positions are relative to the strip, so the strip's own position is added. An image
    // that just touches the edge from outside counts as off: 100 wide with the screen's right edge
    // at 320, it is off from a centre of 370.
    const double cx = image.x() + x(), cy = image.y() + y();
    return cx >= screen.right + hw || cx <= screen.left - hw || cy <= screen.top - hh ||
           cy >= screen.bottom + hh;
}

// Tests the image's leading edge in the direction of the sense: for a positive x, its right edge
// must have reached the screen's left edge.
bool MovingBackground::hasEntered(const Slot& slot, const ScreenArea& screen) const {
    const auto& image = *slot.image;
    const double hw = halfWidth(image), hh = halfHeight(image);
    const double sx = sense_->numberOr("x", 0), sy = sense_->numberOr("y", 0);
    return (image.x() + hw >= screen.left && sx > 0) ||
           (image.x() - hw <= screen.right && sx < 0) || (image.y() + hh >= screen.top && sy > 0) ||
           (image.y() - hh <= screen.bottom && sy < 0);
}

// Makes the image for one slot and places it beyond the previous slot's image, towards the left or
// the top. Returns whether it ended up off screen, which tells initialize to stop; a slot out of
// range also returns true.
bool MovingBackground::infoToImage(std::size_t slot) {
    if (slot < 1 || slot > images_->length()) return true;
    // The resize comes before the pointer to the previous slot is taken, since growing the vector
    // would leave it dangling.
    if (slots_.size() < images_->length()) slots_.resize(images_->length());
    const auto screen = ScreenArea::current();
    Slot made = makeImage(slot);
    auto& image = *made.image;
    const Slot* previous = slot >= 2 && slots_[slot - 2].image ? &slots_[slot - 2] : nullptr;
    if (horizontal()) {
        const double hw = halfWidth(image);
        // The first image sits flush with the screen's right edge: at 320 with a half width of 50
        // its centre is 270. A next one with half width 40 after an offset of 10 goes to 270 - (10
        // + 50 + 40) = 170, leaving a gap of 10 between them.
        const double x =
            previous ? previous->image->x() - (previous->offsetX + halfWidth(*previous->image) + hw)
                     : screen.right - hw;
        image.setPosition(x, screen.centerY);
    } else {
        const double hh = halfHeight(image);
        const double y = previous ? previous->image->y() -
                                        (previous->offsetY + halfHeight(*previous->image) + hh)
                                  : screen.bottom - hh;
        image.setPosition(screen.centerX, y);
    }
    insert(made.image);
    slots_[slot - 1] = made;
    return isOffScreen(made, screen);
}

void MovingBackground::initialize() {
    // The number of given entries is taken before the loop, which appends to the same list.
    const std::size_t n = images_->length();
    const auto screen = ScreenArea::current();
    std::size_t k = 1;
    for (;;) {
        // The given entries keep empty slots for now; copies are appended behind them, so the
        // first image goes into slot n + 1 and, finding no previous image, starts at the screen's
        // edge.
        images_->append(images_->at(k));
        const std::size_t slot = images_->length();
        k = k % n + 1;
        const bool offScreen = infoToImage(slot);
        // Each image must reach further out than the one before (the first, than the screen's
        // edge), or the layout would never end.
        const auto& made = *slots_[slot - 1].image;
        const auto& before = slots_[slot - 2].image;
        const bool alongX = horizontal();
        // The edge facing the growing end, left or top, which has to get smaller with each image.
        const double reach = alongX ? made.x() - halfWidth(made) : made.y() - halfHeight(made);
        const double reachBefore =
            before ? (alongX ? before->x() - halfWidth(*before) : before->y() - halfHeight(*before))
                   : (alongX ? screen.right : screen.bottom);
        check(reach < reachBefore, kModule, "initialize",
              "slot " + std::to_string(slot) +
                  " reaches no further out than the one before: images need a length or gaps "
                  "along the strip");
        if (offScreen) break;
    }
    // Round the appended part up to whole repetitions of the given entries (a whole one more
    // when k has just come back to 1).
    for (std::size_t j = k; j <= n; ++j) images_->append(images_->at(j));
    // The slots for the padding have no image yet; moveBackground makes them when their neighbour
    // comes in.
    slots_.resize(images_->length());
}

void MovingBackground::setVelocity(double velocity) {
    // Compared with the last velocity that moved the strip, so that a stop on the way from one
    // direction to the other still turns the growth round.
    if (velocity != 0 && (velocity < 0) != movingAgainstSense_) {
        growth_ = -growth_;
        movingAgainstSense_ = velocity < 0;
    }
    velocity_ = velocity;
}

// One step of the strip: without a velocity the last one stays in use. The distance is per call,
// not per unit of time.
void MovingBackground::moveBackground(std::optional<double> velocity) {
    if (velocity) setVelocity(*velocity);
    const auto screen = ScreenArea::current();
    const double sx = sense_->numberOr("x", 0), sy = sense_->numberOr("y", 0);
    const bool alongX = horizontal();
    const auto count = static_cast<std::ptrdiff_t>(slots_.size());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        // An image off screen goes; its slot may then be made again at once, so that an image
        // waiting beside the screen's edge is never missing when its neighbour's edge comes in.
        if (slot.image && isOffScreen(slot, screen)) {
            slot.image->removeSelf();
            slot = Slot{};
        }
        // An image made beside a neighbour that has already moved in this step is placed where
        // it belongs after the step, so it does not move again: gaps stay as drawn.
        bool placedAfterMove = false;
        if (!slot.image) {
            // The neighbour on the side the strip comes from, wrapping round the list.
            const std::ptrdiff_t j = ((i - growth_) % count + count) % count;
            const Slot& neighbour = slots_[static_cast<std::size_t>(j)];
            // Only a neighbour on screen gets an image beside it, so an image waiting outside does
            // not bring in a further one.
            if (neighbour.image && !isOffScreen(neighbour, screen) &&
                hasEntered(neighbour, screen)) {
                Slot made = makeImage(static_cast<std::size_t>(i) + 1);
                auto& image = *made.image;
                const auto& n = *neighbour.image;
                if (alongX) {
                    image.setPosition(
                        n.x() - growth_ * (neighbour.offsetX + halfWidth(n) + halfWidth(image)),
                        screen.centerY + neighbour.offsetY);
                } else {
                    image.setPosition(
                        screen.centerX + neighbour.offsetX,
                        n.y() - growth_ * (neighbour.offsetY + halfHeight(n) + halfHeight(image)));
                }
                insert(made.image);
                slot = std::move(made);
                // Slots are handled in rising order, so a neighbour with a lower index has already
                // moved. One with a higher index has not, and the new image then moves along with
                // it in this step.
                placedAfterMove = j < i;
            }
        }
        if (slot.image && !placedAfterMove) slot.image->translate(sx * velocity_, sy * velocity_);
    }
}

}  // namespace gv
