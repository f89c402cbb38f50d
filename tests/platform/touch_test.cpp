/*
 * Sends touches at chosen points through an engine and checks who hears them. A touch goes from
 * the topmost object downwards until a listener returns true; if none does, the app listener gets
 * it. Focus bypasses that search for one touch, and a modal overlay cuts it off for what lies
 * below. Listeners write a name and the phase number to a shared log, so the tests compare both
 * the receivers and their order. No frames are run: dispatch calls the listeners before it
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/rect.h"

using namespace engine;

namespace {

// Listeners hold the rig's address, so the rig must stay where it is while its engine lives. In
// the log phase 0 is began, 1 moved, 2 ended and 3 cancelled.
struct TouchRig {
    Engine e;
    std::vector<std::string> log;

    // The position is the centre of the square: size 50 at 100, 100 covers 75 to 125 both ways.
    // The listener logs before it answers, so a box that declines a touch still shows up.
    std::shared_ptr<Rect> box(Group& parent, double x, double y, double size, std::string name, bool handles = true) {
        auto r = Rect::create(size, size);
        r->setPosition(x, y);
        parent.insert(r);
        r->addTouchListener([this, name, handles](const TouchEvent& ev) {
            log.push_back(name + ":" + std::to_string(static_cast<int>(ev.phase)));
            return handles;
        });
        return r;
    }
    void appListener() {
        e.touch().addAppListener([this](const TouchEvent& ev) {
            log.push_back("app:" + std::to_string(static_cast<int>(ev.phase)));
            return true;
        });
    }
};

}  // namespace

// "cover" lies on top but has no listener and is passed over. "middle" declines, "bottom" accepts,
// and so the app listener hears nothing of the first touch.
TEST(Touch, TopMostFirstAndListenerlessObjectsAreTransparent) {
    TouchRig r;
    r.appListener();
    r.box(r.e.stage(), 100, 100, 50, "bottom");
    r.box(r.e.stage(), 100, 100, 50, "middle", false);  // answers "not handled"
    auto cover = Rect::create(50, 50);                  // no listener at all
    cover->setPosition(100, 100);
    r.e.stage().insert(cover);
    r.e.touch().dispatch(TouchPhase::began, 100, 100);
    EXPECT_EQ(r.log, (std::vector<std::string>{"middle:0", "bottom:0"}));
    r.log.clear();
    r.e.touch().dispatch(TouchPhase::ended, 300, 300);  // nothing there
    EXPECT_EQ(r.log, (std::vector<std::string>{"app:2"}));
}

TEST(Touch, HiddenAndTransparentObjectsGetNothingUnlessHitTestable) {
    TouchRig r;
    auto hidden = r.box(r.e.stage(), 50, 50, 20, "hidden");
    hidden->visible = false;
    auto clear = r.box(r.e.stage(), 50, 50, 20, "clear");
    clear->alpha = 0;
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    EXPECT_TRUE(r.log.empty());
    // The flag overrides alpha 0, so an invisible object can serve as a touch area.
    clear->isHitTestable = true;
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    EXPECT_EQ(r.log, (std::vector<std::string>{"clear:0"}));
    auto group = Group::create();
    r.e.stage().insert(group);
    r.box(*group, 200, 200, 20, "inHidden");
    // The box itself is still visible; hiding its parent is enough to keep touches from it.
    group->visible = false;
    r.e.touch().dispatch(TouchPhase::began, 200, 200);
    EXPECT_EQ(r.log.size(), 1u);
}

// The start point is set by the began phase and carried along: the ended event reports 50, 60 as
// its place and 10, 20 as its start. An event for the app listener has no target.
TEST(Touch, EventCarriesStartAndCurrentPoint) {
    Engine e;
    std::vector<TouchEvent> seen;
    e.touch().addAppListener([&](const TouchEvent& ev) {
        seen.push_back(ev);
        return true;
    });
    e.touch().dispatch(TouchPhase::began, 10, 20);
    e.touch().dispatch(TouchPhase::moved, 30, 40);
    e.touch().dispatch(TouchPhase::ended, 50, 60);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen[2].x, 50);
    EXPECT_DOUBLE_EQ(seen[2].xStart, 10);
    EXPECT_DOUBLE_EQ(seen[2].yStart, 20);
    EXPECT_EQ(seen[2].target, nullptr);
}

TEST(Touch, FocusSendsTheRestOfTheTouchToOneObject) {
    TouchRig r;
    r.appListener();
    auto button = Rect::create(20, 20);
    button->setPosition(50, 50);
    r.e.stage().insert(button);
    button->addTouchListener([&](const TouchEvent& ev) {
        r.log.push_back("button:" + std::to_string(static_cast<int>(ev.phase)));
        // Focus is taken while the began event is still being delivered, for this touch id only.
        // The release at 500, 500 is far outside the button and still reaches it.
        if (ev.phase == TouchPhase::began) r.e.touch().setFocus(ev.target, ev.id);
        return true;
    });
    r.box(r.e.stage(), 300, 300, 20, "other");
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    r.e.touch().dispatch(TouchPhase::moved, 300, 300);  // over "other", still the button's
    r.e.touch().dispatch(TouchPhase::ended, 500, 500);
    EXPECT_EQ(r.log, (std::vector<std::string>{"button:0", "button:1", "button:2"}));
    EXPECT_EQ(r.e.touch().focus(), nullptr);  // the touch ended
    r.log.clear();
    // A new touch is searched for in the usual way, which shows that the focus did not outlast the
    // one before.
    r.e.touch().dispatch(TouchPhase::began, 300, 300);
    EXPECT_EQ(r.log, (std::vector<std::string>{"other:0"}));
}

TEST(Touch, HandlerMayRemoveItsOwnObjectAndOthers) {
    TouchRig r;
    auto lower = r.box(r.e.stage(), 60, 60, 40, "lower");
    // The inner block drops the test's own handle to "top", leaving the stage to own it. Its
    // removal inside the listener then lets the object go, and the weak pointer shows that the
    // dispatch kept no lasting hold on it.
    std::weak_ptr<Rect> weak;
    {
        auto top = Rect::create(40, 40);
        top->setPosition(60, 60);
        r.e.stage().insert(top);
        weak = top;
        top->addTouchListener([&](const TouchEvent& ev) {
            ev.target->removeSelf();  // destroys its own button
            // "lower" stays allocated through the test's handle but is off the stage. The
            // dispatcher must notice that before calling the next candidate; otherwise "lower:0"
            // would be logged.
            lower->removeSelf();
            return false;  // would pass on, but "lower" is gone
        });
    }
    r.e.touch().dispatch(TouchPhase::began, 60, 60);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(r.log.empty());
}

TEST(Touch, FocusedObjectRemovedMidTouch) {
    TouchRig r;
    r.appListener();
    auto obj = r.box(r.e.stage(), 50, 50, 20, "obj");
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    r.e.touch().setFocus(obj);
    obj->removeSelf();
    // The touch goes on without its focused object: the event is not lost but falls through to the
    // app listener.
    r.e.touch().dispatch(TouchPhase::moved, 50, 50);
    EXPECT_EQ(r.log, (std::vector<std::string>{"obj:0", "app:1"}));
}

TEST(Touch, ModalOverlayTakesEveryTouch) {
    // The factory sets the log pointer before the scene is handed over, so it is valid when the
    // panel's listener writes to it.
    struct Overlay : Scene {
        std::vector<std::string>* log;
        void create(const SceneEvent&) override {
            auto panel = Rect::create(100, 100);
            panel->setPosition(320, 200);
            panel->addTouchListener([this](const TouchEvent&) {
                log->push_back("panel");
                return true;
            });
            view().insert(panel);
        }
    };
    TouchRig r;
    r.appListener();
    auto below = Group::create();
    r.e.scenes().registerScene("scene", [&] {
        struct Plain : Scene {};
        return std::make_shared<Plain>();
    });
    r.e.scenes().registerScene("overlay", [&] {
        auto o = std::make_shared<Overlay>();
        o->log = &r.log;
        return o;
    });
    r.e.scenes().gotoScene("scene");
    r.box(r.e.scenes().currentScene()->view(), 50, 50, 40, "scene");
    r.box(r.e.stage(), 600, 50, 40, "stage");  // above every scene and overlay

    // The panel covers 270 to 370 across and 150 to 250 down. Of the four touches the first two
    // miss it and vanish, the third hits it, and the fourth reaches the stage object above.
    r.e.scenes().showOverlay("overlay", {.isModal = true});
    r.e.touch().dispatch(TouchPhase::began, 50, 50);    // scene object below: blocked
    r.e.touch().dispatch(TouchPhase::began, 400, 380);  // empty: app listener blocked too
    r.e.touch().dispatch(TouchPhase::began, 320, 200);
    r.e.touch().dispatch(TouchPhase::began, 600, 50);
    EXPECT_EQ(r.log, (std::vector<std::string>{"panel", "stage:0"}));

    // While a modal overlay fades in (its view fully transparent at first)
    // the scene below is blocked as well.
    r.log.clear();
    r.e.scenes().hideOverlay();
    // No frame runs after this call, so the touch below arrives at the very start of the
    // transition. Blocking therefore cannot depend on the overlay being visible yet.
    r.e.scenes().showOverlay("overlay", {.effect = SceneEffect::zoomInOutFade, .time = 300, .isModal = true});
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    EXPECT_TRUE(r.log.empty());

    r.log.clear();
    // Hiding in mid-transition lifts the block at once, both for the scene's box and for the app
    // listener.
    r.e.scenes().hideOverlay();
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    r.e.touch().dispatch(TouchPhase::began, 400, 380);
    EXPECT_EQ(r.log, (std::vector<std::string>{"scene:0", "app:0"}));

    r.log.clear();
    // Without the modal flag a touch beside the panel passes through to the scene.
    r.e.scenes().showOverlay("overlay", {.isModal = false});
    r.e.touch().dispatch(TouchPhase::began, 50, 50);
    EXPECT_EQ(r.log, (std::vector<std::string>{"scene:0"}));
}

TEST(Touch, GroupsAreHitWhereTheirChildrenAreAndContainersInTheirBox) {
    TouchRig r;
    // A group has no area of its own. The child covers 90 to 110, so 105, 95 counts as a touch on
    // the group, while 150, 150 hits nothing.
    auto group = Group::create();
    r.e.stage().insert(group);
    auto child = Rect::create(20, 20);
    child->setPosition(100, 100);
    group->insert(child);
    group->addTouchListener([&](const TouchEvent&) {
        r.log.push_back("group");
        return true;
    });
    auto box = Container::create(40, 40);
    box->setPosition(300, 300);
    r.e.stage().insert(box);
    auto inside = Rect::create(200, 200);  // reaches far outside the clip
    // The container covers 280 to 320. Its child sits at the container's centre and would reach
    // from 200 to 400, so at 350, 300 only the clip keeps the touch away.
    box->insert(inside);
    inside->addTouchListener([&](const TouchEvent&) {
        r.log.push_back("clipped");
        return true;
    });
    box->addTouchListener([&](const TouchEvent&) {
        r.log.push_back("container");
        return false;
    });
    r.e.touch().dispatch(TouchPhase::began, 105, 95);
    r.e.touch().dispatch(TouchPhase::began, 150, 150);
    r.e.touch().dispatch(TouchPhase::began, 310, 310);
    r.e.touch().dispatch(TouchPhase::began, 350, 300);  // outside the clip: neither
    EXPECT_EQ(r.log, (std::vector<std::string>{"group", "clipped"}));
    inside->removeSelf();
    // Now empty, the container is still hit inside its own box, unlike a group. Earlier the child
    // took the touch at this point first.
    r.e.touch().dispatch(TouchPhase::began, 310, 310);
    EXPECT_EQ(r.log.back(), "container");
}

TEST(Touch, CancelAllEndsEveryTouchAtItsLastPoint) {
    TouchRig r;
    r.appListener();
    auto focused = r.box(r.e.stage(), 50, 50, 20, "focused");
    r.e.touch().dispatch(TouchPhase::began, 50, 50, 1);
    // Only touch 1 has a focus. Touch 2 starts over empty ground, so its cancel goes to the app
    // listener while touch 1's goes to the focused box.
    r.e.touch().setFocus(focused, 1);
    r.e.touch().dispatch(TouchPhase::began, 300, 300, 2);
    r.e.touch().dispatch(TouchPhase::moved, 310, 300, 2);
    r.log.clear();
    r.e.touch().cancelAll();
    EXPECT_EQ(r.log, (std::vector<std::string>{"focused:3", "app:3"}));
    r.log.clear();
    r.e.touch().cancelAll();  // nothing left in progress
    EXPECT_TRUE(r.log.empty());
    // Cancelling also clears the focus, so a later touch with the same id starts afresh.
    EXPECT_EQ(r.e.touch().focus(1), nullptr);
}
