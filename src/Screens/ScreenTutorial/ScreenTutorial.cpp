/*
 * Leads the player through two picture pages by handing the tap listener from one to the other.
 * The first tap starts two tweens of equal length, one fading page 1 out and one fading page 2 in;
 * page 2 gets its listener only when its own tween completes. The second tap stores that the
 * tutorial was seen and changes the scene. The tween callbacks hold the scene weakly, so leaving
 * in the middle of a fade is harmless to them.
 */
#include "Screens/ScreenTutorial/ScreenTutorial.hpp"

#include <string>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "Screens/Navigation.hpp"
#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"

namespace zorvane {

namespace {

const std::string kFolder = "assets/ScreenTutorial/";

}  // namespace

ScreenTutorial::ScreenTutorial() {
    const auto tapped = [this](void (ScreenTutorial::*operation)()) {
        // Answers true in every case, even when the scene is gone and the operation is skipped.
        return gv::makeFunction([this, operation](const gv::Args&) {
            if (const auto alive = weak_from_this().lock()) (this->*operation)();
            return gv::Value(true);
        });
    };
    // Kept as members because page1Tapped must pass the same function object to remove it again.
    page1Listener_ = tapped(&ScreenTutorial::page1Tapped);
    page2Listener_ = tapped(&ScreenTutorial::page2Tapped);
}

void ScreenTutorial::sceneEvent(const gv::TablePtr& event) {
    const std::string name = event->stringOr("name", "");
    if (name == "create") {
        create();
    } else if (name == "destroy") {
        page1_.reset();
        page2_.reset();
        hint_.reset();
    }
}

// Null when the image cannot be made, so every user of a page tests it first.
std::shared_ptr<platform::Image> ScreenTutorial::newPage(const char* file) {
    // Stretched to the visible area in both directions.
    const auto screen = game::screen();
    auto page =
        platform::display::newImageRect(view(), kFolder + file, screen.width, screen.height);
    if (page) page->setPosition(screen.centerX, screen.centerY);
    return page;
}

void ScreenTutorial::create() {
    const auto screen = game::screen();
    hint_ = platform::display::newImageRect(view(), kFolder + "tut_continue.png", kHintWidth,
                                            kHintHeight);
    if (hint_) hint_->setPosition(screen.centerX, screen.bottom - 20);
    page1_ = newPage("tutorial1.jpg");
    if (page1_) page1_->addEventListener("tap", gv::Value(page1Listener_));
    // The page was inserted after the hint and would cover it.
    if (hint_) hint_->toFront();
}

void ScreenTutorial::page1Tapped() {
    game::playSound(kButtonSound1);
    // A second tap does nothing.
    if (page1_) page1_->removeEventListener("tap", gv::Value(page1Listener_));
    // Added above page 1 and the hint; it is made transparent below, before the fade starts.
    page2_ = newPage("tutorial2.jpg");
    const std::weak_ptr<ScreenTutorial> weak =
        std::static_pointer_cast<ScreenTutorial>(shared_from_this());

    platform::TweenParams fadeOut;
    fadeOut.properties = {{"alpha", 0}};
    fadeOut.time = kCrossFade;
    fadeOut.onComplete = [weak] {
        const auto self = weak.lock();
        // A "destroy" during the fade resets page1_, and then there is nothing left to remove.
        if (!self || !self->page1_) return;
        self->page1_->removeSelf();
        self->page1_.reset();
    };
    if (page1_) game::transitions().to(page1_, fadeOut);

    if (page2_) {
        page2_->setAlpha(0);
        platform::TweenParams fadeIn;
        fadeIn.properties = {{"alpha", 1}};
        fadeIn.time = kCrossFade;
        // Listening only from here on keeps a quick double tap from skipping page 2.
        fadeIn.onComplete = [weak] {
            const auto self = weak.lock();
            if (self && self->page2_) {
                self->page2_->addEventListener("tap", gv::Value(self->page2Listener_));
            }
        };
        game::transitions().to(page2_, fadeIn);
    }
    if (hint_) hint_->toFront();
}

void ScreenTutorial::page2Tapped() {
    game::playSound(kButtonSound1);
    // Without settings the mark is not stored, but the player still moves on.
    if (const auto settings = gv::global<gv::GVSettingsFile>("GVSettings")) {
        settings->write(gv::Value("firstPlay"), gv::Value(false));
    }
    navigation::gotoScene(pregameScreenScriptFile, "fade", kFade);
}

}  // namespace zorvane
