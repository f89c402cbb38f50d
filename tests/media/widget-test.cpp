/*
 * Drives the widgets the way a finger would: touches go into the engine's dispatcher at screen
 * coordinates, and the tests look at handler counts, visible frames and scroll positions.
 * WidgetTest supplies the engine, a layer on its stage and a sheet of frames, and counts the
 * presses that no widget took. ScrollViewTest adds a scroll view with a button inside. Time moves
 * on only when a test calls step or advance, so how fast a drag is, and whether it ends in a
 * glide, depends on the frames run between touches.
 */
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/rect.h"
#include "platform/widget-button.h"
#include "platform/widget-check-box.h"
#include "platform/widget-scroll-view.h"
#include "platform/widget-tab-switch.h"
#include "platform/widget-text-button.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Frames are 100 x 40 and stacked downwards. STORE has no pressed partner on purpose, for the test
// of a button without one.
std::shared_ptr<ImageSheet> widgetSheet() {
    std::vector<SheetFrame> frames;
    std::map<std::string, int, std::less<>> names;
    for (const char* name : {"PLAY", "PLAY_PRESSED", "STORE", "CHECKED", "UNCHECKED", "TAB", "TAB_ON"}) {
        // The size is read before the push for the offset and after it for the number, so frame
        // numbers start at 1: PLAY is frame 1 at y 0, PLAY_PRESSED frame 2 at y 40.
        frames.push_back({0, 40.0 * frames.size(), 100, 40});
        names[name] = static_cast<int>(frames.size());
    }
    return ImageSheet::fromFrames("widgets.png", frames, 100, 40.0 * frames.size(), names);
}

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine.stage().insert(layer);
        engine.touch().addAppListener([this](const TouchEvent& event) {
            // The app listener gets what the widgets leave over. Only the began phase counts, so a
            // missed tap adds one, not two.
            unhandled += event.phase == TouchPhase::began;
            return true;
        });
    }
    void touch(TouchPhase phase, double x, double y) { engine.touch().dispatch(phase, x, y); }
    void tap(double x, double y) {
        touch(TouchPhase::began, x, y);
        touch(TouchPhase::ended, x, y);
    }
    // Shows which of the button's two frames is drawn.
    static bool showsPressed(const Button& button) {
        // Child 0 is the normal frame and child 1 the pressed one. Child 1 is checked for null
        // before it is used, so a button that lacks it gives false.
        return button.child(1) && button.child(1)->visible && !button.child(0)->visible;
    }

    // Declared first, so it is built before the members below and destroyed after them.
    Engine engine;
    std::shared_ptr<Group> layer = Group::create();
    std::shared_ptr<ImageSheet> sheet = widgetSheet();
    int unhandled = 0;
};

TEST_F(WidgetTest, AButtonShowsItsPressedFrameAndActsOnRelease) {
    int fired = 0;
    auto button = Button::create(engine, sheet, "PLAY", [&] { ++fired; });
    button->setPosition(200, 100);  // covers 150..250 x 80..120
    layer->insert(button);
    ASSERT_TRUE(button->hasPressedFrame());

    touch(TouchPhase::began, 210, 105);
    EXPECT_TRUE(showsPressed(*button));
    EXPECT_EQ(fired, 0) << "nothing happens on the press";
    touch(TouchPhase::moved, 240, 110);
    touch(TouchPhase::ended, 240, 110);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(showsPressed(*button));
    EXPECT_EQ(unhandled, 0);
}

TEST_F(WidgetTest, ReleasingOutsideCancels) {
    int fired = 0;
    auto button = Button::create(engine, sheet, "PLAY", [&] { ++fired; });
    button->setPosition(200, 100);
    layer->insert(button);

    touch(TouchPhase::began, 200, 100);
    // x 300 lies outside the button's 150..250.
    touch(TouchPhase::moved, 300, 100);
    EXPECT_FALSE(showsPressed(*button)) << "the pressed look goes when the finger leaves";
    touch(TouchPhase::ended, 300, 100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(unhandled, 0) << "the button kept the touch while it was away";

    // Leaving and coming back before the release still counts.
    touch(TouchPhase::began, 200, 100);
    touch(TouchPhase::moved, 300, 100);
    touch(TouchPhase::moved, 210, 100);
    EXPECT_TRUE(showsPressed(*button));
    touch(TouchPhase::ended, 210, 100);
    EXPECT_EQ(fired, 1);

    touch(TouchPhase::began, 200, 100);
    // The finger is still inside the button here, so only the phase tells a cancelled touch from a
    // tap.
    touch(TouchPhase::cancelled, 200, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(button->isPressed());
}

// The handler runs inside the button's own touch handling and drops both the layer's reference and
// the test's. The button and the handler's captures must therefore outlive the call without help
// from outside.
TEST_F(WidgetTest, AHandlerMayRemoveItsOwnButton) {
    int fired = 0;
    std::shared_ptr<Button> button;
    button = Button::create(engine, sheet, "PLAY", [&] {
        ++fired;
        button->removeSelf();
        button.reset();  // the last outside reference goes too
    });
    button->setPosition(200, 100);
    layer->insert(button);
    tap(200, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(layer->numChildren(), 0u);
    tap(200, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(unhandled, 1) << "nothing is left to take the second tap";
}

// The three taps that must miss each meet a different obstacle: the button is hidden, then its
// parent is hidden, then the button is visible but disabled.
TEST_F(WidgetTest, HiddenDisabledOrFramelessButtons) {
    int fired = 0;
    auto store = Button::create(engine, sheet, "STORE", [&] { ++fired; });
    store->setPosition(200, 100);
    layer->insert(store);
    EXPECT_FALSE(store->hasPressedFrame());
    tap(200, 100);
    EXPECT_EQ(fired, 1) << "a button without a pressed frame still works";

    store->visible = false;
    tap(200, 100);
    layer->visible = false;
    // Made visible again before the second tap, so that only the hidden layer can be what stops
    // it.
    store->visible = true;
    tap(200, 100);
    layer->visible = true;
    store->setEnabled(false);
    tap(200, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(unhandled, 3) << "hidden and disabled buttons let the touches through";
}

// The box starts on, and the first tap turns it off and reports false. The press released at x
// 400, outside the box, changes nothing, and the last tap reports true. Setting the state from
// code does not call the handler.
TEST_F(WidgetTest, CheckBoxFlipsOnRelease) {
    std::vector<bool> told;
    auto box = CheckBox::create(engine, sheet, true, [&](bool on) { told.push_back(on); });
    box->setPosition(100, 100);
    layer->insert(box);
    auto shown = [&] { return box->child(1)->visible; };  // the "CHECKED" frame
    EXPECT_TRUE(box->isOn());
    EXPECT_TRUE(shown());
    tap(100, 100);
    EXPECT_FALSE(box->isOn());
    EXPECT_FALSE(shown());
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::ended, 400, 100);
    tap(100, 100);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    box->setState(false);
    EXPECT_EQ(told.size(), 2u);
}

// The tabs are put in the same layer, and no other link between them is set up. Only the tapped
// tab's handler runs; the tab that is switched off as a result does not report.
TEST_F(WidgetTest, TabSwitchesOfOneGroupAreExclusive) {
    std::vector<int> chosen;
    std::vector<std::shared_ptr<TabSwitch>> tabs;
    for (int i = 0; i < 3; ++i) {
        // i is captured by value, since the loop variable is gone by the time a tab is tapped.
        auto tab = TabSwitch::create(engine, sheet, "TAB", i == 0, [&chosen, i] { chosen.push_back(i); });
        tab->setPosition(100 + 120 * i, 100);
        layer->insert(tab);
        tabs.push_back(tab);
    }
    tap(340, 100);
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(tabs[0]->isOn());
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_TRUE(tabs[2]->child(1)->visible) << "the _ON frame shows";
    tap(100, 100);
    EXPECT_TRUE(tabs[0]->isOn());
    EXPECT_FALSE(tabs[2]->isOn());
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST_F(WidgetTest, TextButtonActsOnItsLabel) {
    int fired = 0;
    auto link = TextButton::create(engine, {.text = "www.example.org", .fontSize = 12}, [&] { ++fired; });
    link->setPosition(200, 100);
    layer->insert(link);
    ASSERT_GT(link->label().width(), 50);
    // The label's width depends on the font, so the taps are placed from its measured right edge:
    // one 2 units inside, one 20 outside.
    tap(200 + link->label().width() / 2 - 2, 100);
    tap(200 + link->label().width() / 2 + 20, 100);
    EXPECT_EQ(fired, 1);
}

// The scroll position is 0 at the top and goes negative as the content moves up, down to 100 - 400
// = -300. Content coordinates start at the view's top left corner, so content y 30 shows at screen
// y 80.
class ScrollViewTest : public WidgetTest {
protected:
    ScrollViewTest() {
        // A 200 x 100 view at (100, 100): its box is 0..200 x 50..150; the
        // content is 400 tall, so it scrolls 300 at most.
        view = ScrollView::create(engine, {.width = 200, .height = 100});
        view->setPosition(100, 100);
        layer->insert(view);
        auto column = Rect::create(200, 400);
        column->setPosition(100, 200);
        view->insertContent(column);
        button = Button::create(engine, sheet, "PLAY", [this] { ++fired; });
        button->setPosition(100, 30);  // content 50..150 x 10..50: screen y 60..100
        view->insertContent(button);
    }
    // Drags in steps a frame or more apart; holds still before letting go.
    void drag(double fromY, double toY, int steps, int framesPerStep = 1, int holdFrames = 0) {
        touch(TouchPhase::began, 100, fromY);
        for (int i = 1; i <= steps; ++i) {
            for (int f = 0; f < framesPerStep; ++f) engine.step();
            // Each point is worked out from the start, so the last move lands exactly on toY and
            // no rounding error builds up.
            touch(TouchPhase::moved, 100, fromY + (toY - fromY) * i / steps);
        }
        // Frames without movement let the drag speed die away; with none, the release becomes a
        // fling.
        for (int f = 0; f < holdFrames; ++f) engine.step();
        touch(TouchPhase::ended, 100, toY);
    }

    std::shared_ptr<ScrollView> view;
    std::shared_ptr<Button> button;
    int fired = 0;
};

TEST_F(ScrollViewTest, ATapReachesTheButtonButADragScrolls) {
    tap(100, 80);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(view->scrollPosition(), 0);

    // A small wobble is still a tap.
    touch(TouchPhase::began, 100, 80);
    // One unit short of the threshold, so the press stays with the button.
    touch(TouchPhase::moved, 100, 80 - SCROLL_DRAG_THRESHOLD + 1);
    touch(TouchPhase::ended, 100, 80 - SCROLL_DRAG_THRESHOLD + 1);
    EXPECT_EQ(fired, 2);

    drag(90, 50, 4, 6, 12);  // held still before the release: no glide
    EXPECT_EQ(fired, 2) << "the touch became a drag: the button does not act";
    EXPECT_FALSE(button->isPressed());
    // The whole 40 units from the press count, including the stretch before the touch turned into
    // a drag.
    EXPECT_DOUBLE_EQ(view->scrollPosition(), -40);
    EXPECT_DOUBLE_EQ(button->localToContent(0, 0).y, 80 - 40);
    engine.advance(1000);
    EXPECT_DOUBLE_EQ(view->scrollPosition(), -40);
    EXPECT_EQ(unhandled, 0);
}

TEST_F(ScrollViewTest, AFlingGlidesOnAndStopsWithinBounds) {
    drag(140, 60, 4);  // 80 units in four frames
    double released = view->scrollPosition();
    EXPECT_DOUBLE_EQ(released, -80);
    engine.step();
    EXPECT_LT(view->scrollPosition(), released) << "it glides on after the release";
    EXPECT_TRUE(view->isGliding());
    engine.advance(5000);
    EXPECT_FALSE(view->isGliding());
    // The glide has to carry the content at least 70 units beyond the release at -80.
    EXPECT_LT(view->scrollPosition(), -150);
    EXPECT_GE(view->scrollPosition(), view->minScrollPosition());
    EXPECT_DOUBLE_EQ(view->minScrollPosition(), -300);

    // A hard fling the other way overshoots the top and springs back to it.
    drag(60, 149, 2);
    engine.advance(3000);
    // Compared exactly: the spring must end on 0 itself, not just come close to it.
    EXPECT_EQ(view->scrollPosition(), 0);
}

TEST_F(ScrollViewTest, PullingPastTheEndFollowsAtHalfPaceAndSpringsBack) {
    drag(60, 100, 8, 6, 12);
    // The finger moves 40 down while the content is already at the top, so the content follows by
    // 20.
    EXPECT_DOUBLE_EQ(view->scrollPosition(), 20);
    engine.advance(2000);
    EXPECT_EQ(view->scrollPosition(), 0);
    EXPECT_FALSE(view->isGliding());
}

TEST_F(WidgetTest, AHorizontalViewScrollsSidewaysOnly) {
    // The shop's row of cells: 400 wide in a view of 200.
    auto row = ScrollView::create(engine, {.width = 200, .height = 100, .axis = ScrollAxis::horizontal});
    row->setPosition(100, 100);
    layer->insert(row);
    auto cells = Rect::create(400, 100);
    cells->setPosition(200, 50);
    row->insertContent(cells);
    int fired = 0;
    auto buy = Button::create(engine, sheet, "PLAY", [&] { ++fired; });
    buy->setPosition(60, 50);
    row->insertContent(buy);
    EXPECT_DOUBLE_EQ(row->minScrollPosition(), -200);

    touch(TouchPhase::began, 60, 100);
    // y 130 is even outside the button's 80..120, yet the touch does not become a drag; coming
    // back to 110 before the release makes it count.
    touch(TouchPhase::moved, 60, 130);  // across the axis: still a press
    touch(TouchPhase::ended, 60, 110);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(row->scrollPosition(), 0);

    touch(TouchPhase::began, 100, 100);
    for (int i = 1; i <= 5; ++i) {
        for (int f = 0; f < 6; ++f) engine.step();
        // Each step goes 10 along the axis and 5 across it. Only the sideways 50 shows up in the
        // scroll position.
        touch(TouchPhase::moved, 100 - 10 * i, 100 + 5 * i);
    }
    // Holds the finger still before letting go, so no glide is added to the -50.
    engine.advance(200);
    touch(TouchPhase::ended, 50, 125);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(row->scrollPosition(), -50);
    EXPECT_DOUBLE_EQ(buy->localToContent(0, 0).x, 60 - 50);
    EXPECT_DOUBLE_EQ(buy->localToContent(0, 0).y, 100) << "nothing moves across the axis";
}

TEST_F(ScrollViewTest, ContentOutsideTheViewTakesNoTouch) {
    view->scrollTo(-100);  // the button is now above the view
    // The view's box starts at y 50. The scrolled column reaches from -50 to 350, so this point is
    // over content that is clipped away.
    tap(100, 40);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(unhandled, 1);
}

}  // namespace
