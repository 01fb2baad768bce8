/*
 * Checks tab views by building them from an options table, tapping tabs through the test app and
 * reading back the looks, the content and the child order. A tap on an unselected tab plays its
 * sound and asks the content callback for that tab; a display object switches selection and
 * content, while an empty answer leaves both alone. The fixture sets the global settings before it
 * loads the audio module, and its callback notes the indices it was asked for. Tabs count from 1
 * in taps and callbacks but from 0 in the list of buttons.
 */
#include "gvkit/GVTabView.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "gvkit/GVAudio.hpp"
#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/core/Globals.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;
using widget_fixtures::Pixel;

namespace {

struct TabViewFixture : widget_fixtures::WidgetFixture {
    // A member initialiser runs before the constructor body, so this module is loaded before the
    // globals are set; the audio module is loaded after them.
    std::shared_ptr<gv::GVTabView> module = platform::requireAs<gv::GVTabView>("gvkit.GVTabView");
    std::vector<std::string> asked;  // the tabs the callback was asked for

    TabViewFixture() {
        gv::setGlobal("configGVSettingsFile", Table::make());
        // Ties the sound name that tab() gives its tabs to click.wav, the file name that clicks()
        // looks for. If one of the three changes alone, the counts no longer match the taps.
        gv::setGlobal("configGVAudio",
                      Table::of({{"tabClick", Table::of({{"file", "click.wav"},
                                                         {"groups", Table::list({"ui"})}})}}));
        platform::requireAs<gv::GVAudio>("gvkit.GVAudio");
    }

    static TablePtr tab(const char* label, const char* style = "tab", const char* on = "tabOn") {
        return Table::of({{"label", label},
                          {"defaultStyle", style},
                          {"selectedStyle", on},
                          {"sound", "tabClick"}});
    }
    // Three tabs of 60 x 20, the view's buttons at (0, 0) and its content below them.
    TablePtr options(Value callback = {}) {
        // With an empty callback value the view has no content to show: its first tab is selected
        // and later taps leave that as it is.
        return Table::of({{"buttons", Table::list({tab("A"), tab("B"), tab("C")})},
                          {"contentViewParams", Table::of({{"x", 0}, {"y", 30}, {"zIndex", 1}})},
                          {"contentCallback", std::move(callback)}});
    }
    // Content for the tabs the list names, nothing for the others.
    Value contentFor(std::vector<int> tabs) {
        // The list is captured by value because the callback runs after this call has returned.
        // The index is noted before the list is searched, so refused tabs appear in the record
        // too. A new rectangle is made per request, so asking twice for one tab gives two
        // different objects.
        return function([this, tabs](const gv::Args& args) {
            const int index = static_cast<int>(gv::arg(args, 0).toNumber().value_or(0));
            asked.push_back(std::to_string(index));
            for (int t : tabs) {
                if (t == index) return Value(platform::display::newRect(nullptr, 0, 0, 80, 40));
            }
            return Value();
        });
    }
    static std::vector<Value> states(const gv::TabView& view) {
        std::vector<Value> out;
        for (const auto& tab : view.buttons()) out.push_back(tab->currentState());
        return out;
    }
    // Taps the middle of a tab.
    void tapTab(const gv::TabView& view, std::size_t index) {
        // The index counts from 1; a 0 would wrap around and read outside the list. With the
        // default options tab 2 covers x 60 to 120 and y 0 to 20, so the tap lands at (90, 10).
        const auto box = view.buttons()[index - 1]->contentBounds();
        app.tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
    }
    int clicks() {
        int n = 0;
        for (const auto& call : app.audio().calls()) {
            // Searching backwards from position 0 can match there alone, which makes it a prefix
            // test, and the comparison adds 0 or 1. These tests do not clear the record, so the
            // result is a running total and not the count since the last call.
            n += call.rfind("play ", 0) == 0 && call.find("click.wav") != std::string::npos;
        }
        return n;
    }
};

const Value kNo(false), kYes(true);

}  // namespace

TEST_F(TabViewFixture, WithoutACallbackTheInitialTabIsSelectedAndTapsOnlyPlayTheirSounds) {
    auto view = module->newTabView(options());
    EXPECT_EQ(states(*view), (std::vector<Value>{kYes, kNo, kNo}));
    EXPECT_EQ(view->getContent(), nullptr);
    // The sounds prove that the taps reached the tabs, so the unchanged looks below come from the
    // absent callback and not from taps that missed.
    tapTab(*view, 2);
    tapTab(*view, 3);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(states(*view), (std::vector<Value>{kYes, kNo, kNo}));
    EXPECT_EQ(view->getContent(), nullptr);
    // The selected look has no listener: a tap on it plays nothing.
    tapTab(*view, 1);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(TabViewFixture, ACallbackThatRefusesATabLeavesTheSelectionAndContent) {
    // Tab 1 is asked for while the view is being built, which is why the record starts with it
    // before the first tap. Tab 2 is not in the list and is therefore refused.
    auto view = module->newTabView(options(contentFor({1, 3})));
    const auto first = view->getContent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), view->contentView());

    tapTab(*view, 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(states(*view), (std::vector<Value>{kYes, kNo, kNo}));
    EXPECT_EQ(view->getContent(), first);
    EXPECT_FALSE(first->isRemoved());

    tapTab(*view, 3);
    EXPECT_EQ(states(*view), (std::vector<Value>{kNo, kNo, kYes}));
    EXPECT_NE(view->getContent(), first);
    // The test's own pointer keeps the old rectangle alive after the switch, so it can still be
    // asked whether it was removed.
    EXPECT_TRUE(first->isRemoved());
    // Both taps sounded, the refused one included: the sound does not depend on the callback's
    // answer.
    EXPECT_EQ(clicks(), 2);
}

TEST_F(TabViewFixture, AnInitialIndexMatchingNoTabSelectsNoneButShowsItsContent) {
    // The callback would serve tabs 0 and 1 as well, so a view that fell back to one of them would
    // still have content. The record of asked tabs is what proves that index 7 was used as given.
    auto o = options(contentFor({0, 1, 2, 3, 7}));
    o->set("initialContentIndex", 7);
    auto view = module->newTabView(o);
    EXPECT_EQ(asked, (std::vector<std::string>{"7"}));
    EXPECT_EQ(states(*view), (std::vector<Value>{kNo, kNo, kNo}));
    EXPECT_NE(view->getContent(), nullptr);
    // selectButton changes the looks only.
    view->selectButton(2);
    EXPECT_EQ(states(*view), (std::vector<Value>{kNo, kYes, kNo}));
    view->deselectAllButtons();
    EXPECT_EQ(states(*view), (std::vector<Value>{kNo, kNo, kNo}));
}

TEST_F(TabViewFixture, TabsOfDifferentWidthsStandEdgeToEdgeWithTheOffset) {
    struct Case {
        double gapX, stepY;
    };
    // The offset is the gap from one tab's right edge to the next one's left edge, not the
    // distance between their origins. With a gap of 4 and a step of 2, A covers x 100 to 160, the
    // wide tab starts at (164, 52) and, being 90 wide, puts C at (258, 54). A gap of -20 makes the
    // tabs overlap.
    for (const Case c : {Case{0, 0}, Case{4, 2}, Case{-20, 0}}) {
        SCOPED_TRACE(c.gapX);
        auto view = module->newTabView(
            Table::of({{"buttons", Table::list({tab("A"), tab("Wide", "wide", "wideOn"), tab("C")})},
                       {"buttonOffset", Table::of({{"x", c.gapX}, {"y", c.stepY}})},
                       {"buttonViewParams", Table::of({{"x", 100}, {"y", 50}, {"zIndex", 2}})}}));
        const auto& tabs = view->buttons();
        ASSERT_EQ(tabs.size(), 3u);
        EXPECT_DOUBLE_EQ(tabs[0]->contentBounds().xMin, 100);
        EXPECT_DOUBLE_EQ(tabs[0]->contentBounds().yMin, 50);
        for (std::size_t i = 1; i < tabs.size(); ++i) {
            const auto previous = tabs[i - 1]->contentBounds();
            const auto box = tabs[i]->contentBounds();
            EXPECT_NEAR(box.xMin, previous.xMax + c.gapX, 1e-9) << i;
            EXPECT_NEAR(box.yMin, previous.yMin + c.stepY, 1e-9) << i;
        }
        // Makes sure the second tab really is wider. With equal widths, a layout that spaced the
        // tabs by the first one's width would pass the loop above as well.
        EXPECT_NEAR(tabs[1]->contentWidth(), tabs[0]->contentWidth() + 30, 1e-9);
        view->removeSelf();
    }
}

TEST_F(TabViewFixture, TheSelectedTabIsDrawnAboveOverlappingOnes) {
    auto o = options(contentFor({1, 2, 3}));
    // An overlap of 20 puts the tabs at x 0 to 60, 40 to 100 and 80 to 140. Their middles, 30, 70
    // and 110, lie outside the shared strips, so a tap meets a single tab whatever the drawing
    // order is.
    o->set("buttonOffset", Table::of({{"x", -20}, {"y", 0}}));
    auto view = module->newTabView(o);
    const auto& buttonView = *view->buttonView();
    for (std::size_t selected : {2u, 1u, 3u}) {
        tapTab(*view, selected);
        if (selected == 1) view->setContentIndex(1);  // its selected look takes no taps
        // Children count from 1 and later ones are drawn over earlier ones, so the last child is
        // on top. buttons() keeps the order of the tabs while the child order follows the
        // selection.
        EXPECT_EQ(buttonView.child(buttonView.numChildren()), view->buttons()[selected - 1])
            << selected;
    }
}

TEST_F(TabViewFixture, ContentIsAlignedByItsTopLeftCornerUnlessItKeepsItsReferencePoint) {
    for (const bool ignore : {false, true}) {
        auto o = options(function([](const gv::Args&) {
            return Value(platform::display::newRect(nullptr, 0, 0, 80, 40));
        }));
        o->set("ignoreReferencePoint", ignore);
        o->set("contentViewParams",
               Table::of({{"x", 10}, {"y", 30}, {"backgroundImage", picture("frame", 110, 26)}}));
        auto view = module->newTabView(o);
        const auto box = view->getContent()->contentBounds();
        // The rectangle's reference point is its middle. Aligned by the corner, the 80 x 40
        // content starts at (10, 30); when it keeps its reference point, the middle lands there
        // and the corner at (-30, 10).
        EXPECT_DOUBLE_EQ(box.xMin, ignore ? 10 - 40 : 10) << ignore;
        EXPECT_DOUBLE_EQ(box.yMin, ignore ? 30 - 20 : 30) << ignore;
        // The background lies under the content, by its top-left corner too.
        const auto& contentView = *view->contentView();
        ASSERT_EQ(contentView.numChildren(), 2u);
        // A background 110 wide that was placed by its middle would start at 10 - 55 = -45
        // instead.
        EXPECT_DOUBLE_EQ(contentView.child(1)->contentBounds().xMin, 10);
        EXPECT_EQ(contentView.child(2), view->getContent());
        view->removeSelf();
    }
}

TEST_F(TabViewFixture, TheViewsStandAtTheirChildPositions) {
    struct Case {
        double content, buttons;
        bool buttonsFirst;
    };
    // The first child is drawn lowest. A zIndex of 9 lies beyond the two children there are and
    // puts that view last.
    for (const Case c : {Case{1, 2, false}, Case{2, 1, true}, Case{9, 1, true}, Case{1, 9, false}}) {
        auto o = options();
        o->set("contentViewParams", Table::of({{"zIndex", c.content}}));
        o->set("buttonViewParams", Table::of({{"zIndex", c.buttons}}));
        auto view = module->newTabView(o);
        ASSERT_EQ(view->numChildren(), 2u);
        EXPECT_EQ(view->child(1), c.buttonsFirst ? view->buttonView() : view->contentView())
            << c.content << " " << c.buttons;
        view->removeSelf();
    }
}

TEST_F(TabViewFixture, ACallbackThatReturnsTheShownContentKeepsIt) {
    // Declared before the view because the callback holds a reference to it. Later requests return
    // the first rectangle again, so old and new content are one object; removing the old content
    // without comparing the two would take away what should stay on show.
    platform::DisplayObjectPtr kept;
    auto view = module->newTabView(options(function([&](const gv::Args&) {
        if (!kept) kept = platform::display::newRect(nullptr, 0, 0, 80, 40);
        return Value(kept);
    })));
    tapTab(*view, 3);
    EXPECT_EQ(view->getContent(), kept);
    EXPECT_FALSE(kept->isRemoved());
    EXPECT_EQ(kept->parent(), view->contentView());
    EXPECT_EQ(states(*view), (std::vector<Value>{kNo, kNo, kYes}));
}

TEST_F(TabViewFixture, ACallbackValueThatIsNoDisplayObjectIsAnError) {
    // Tab 1 gets no content when the view is built and still counts as selected. For tab 2 the
    // callback returns a number, which is neither a display object nor an empty answer.
    auto view = module->newTabView(options(function([](const gv::Args& args) {
        return gv::arg(args, 0) == Value(2) ? Value(2) : Value();
    })));
    EXPECT_EQ(widget_fixtures::errorOf([&] { view->setContentIndex(2); }),
              "ERROR : GVTabView : setContentIndex - the content callback returned 2 for the tab "
              "2, expected a display object");
    // The error comes before the looks change, so the selection is still on tab 1.
    EXPECT_EQ(states(*view), (std::vector<Value>{kYes, kNo, kNo}));
}

TEST_F(TabViewFixture, ATabViewWithContent) {
    app.enableDisplay(960, 640);
    auto o = options(function([](const gv::Args& args) {
        auto panel = platform::display::newGroup();
        auto plate = platform::display::newRect(panel, 0, 0, 200, 100);
        const double index = gv::arg(args, 0).toNumber().value_or(0);
        // Page 2 gets a green of 60 + 40 * 2 = 140, the value the pixels are compared with below;
        // another page would show another green.
        plate->setFillColour(40, 60 + 40 * index, 90, 255);
        platform::TextOptions text;
        text.text = "Page " + gv::formatNumber(index);
        auto label = platform::display::newText(panel, text);
        label->setPosition(100, 50);
        return Value(panel);
    }));
    o->set("buttonViewParams", Table::of({{"x", 140}, {"y", 100}, {"zIndex", 2}}));
    o->set("contentViewParams", Table::of({{"x", 140}, {"y", 124}, {"zIndex", 1}}));
    // With this gap the tabs cover x 140 to 200, 206 to 266 and 272 to 332, and the pixels at 145,
    // 211 and 280 lie near their left edges.
    o->set("buttonOffset", Table::of({{"x", 6}, {"y", 0}}));
    auto view = module->newTabView(o);
    tapTab(*view, 2);
    const auto file = app.writeFrame("tab-view.png");
    SCOPED_TRACE(file.string());
    app.drawFrame();
    // Tabs: A and C unselected, B selected; the content of page 2 below them.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(145, 110), widget_fixtures::kTab));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(211, 110), widget_fixtures::kTabSelected));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(280, 110), widget_fixtures::kTab));
    // The page spans x 140 to 340 and y 124 to 224. The first two points are inside it, away from
    // the label in its middle; x 345 is just past its right edge, where the stage is black.
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(150, 200), Pixel{40, 140, 90, 255}));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(335, 220), Pixel{40, 140, 90, 255}));
    EXPECT_TRUE(widget_fixtures::near(app.pixelAt(345, 200), Pixel{0, 0, 0, 255}));
}
