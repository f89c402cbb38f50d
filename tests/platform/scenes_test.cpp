/*
 * Checks scene changes and overlays by the exact order of the events that scenes receive. A
 * recording scene appends each event to a log shared with the rig, and per-scene hooks let a test
 * call back into the scene manager from inside an event. Effects take simulated time, so a test
 * starts a change, advances the engine part of the way and looks at visibility, alpha or scale.
 * Several tests clear the log first, so that only the events of the step in question are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/rect.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// A scene that writes every event it gets as "name.event.phase".
struct Recorder : Scene {
    // Not owned: the rig's factory points it at the rig's log before the manager can send an
    // event.
    Lines* log = nullptr;
    std::function<void(const std::string&, const SceneEvent&)> hook;

    // Create and destroy pass phased as false and are logged without a suffix. The line is written
    // before the hook runs, so events that the hook sets off appear after the one that caused
    // them.
    void note(const std::string& what, const SceneEvent& e, bool phased = true) {
        std::string line = name() + "." + what;
        if (phased) line += e.phase == ScenePhase::will ? ".will" : ".did";
        log->push_back(line);
        if (hook) hook(what, e);
    }
    void create(const SceneEvent& e) override {
        view().insert(Rect::create(10, 10));
        note("create", e, false);
    }
    void show(const SceneEvent& e) override { note("show", e); }
    void hide(const SceneEvent& e) override { note("hide", e); }
    void destroy(const SceneEvent& e) override { note("destroy", e, false); }
};

// An engine with five recording scenes registered by name. The factories capture the rig's
// address, so a rig must stay where it was built and not be copied or moved.
struct SceneRig {
    Engine e;
    Lines log;
    // Keyed by scene name and copied into a scene when it is made. A hook must therefore be
    // entered before the first gotoScene or showOverlay for that name, or the existing scene will
    // not have it.
    std::map<std::string, std::function<void(const std::string&, const SceneEvent&)>> hooks;

    SceneRig() {
        for (const char* name :
             {"scripts.splash", "scripts.menu", "scripts.game-scene", "scripts.modal", "scripts.other"}) {
            // The name is copied into the lambda as a string because the factory runs later, long
            // after the loop variable is gone.
            e.scenes().registerScene(name, [this, n = std::string(name)] {
                auto s = std::make_shared<Recorder>();
                s->log = &log;
                if (hooks.count(n)) s->hook = hooks[n];
                return s;
            });
        }
    }
    SceneManager& scenes() { return e.scenes(); }
};

}  // namespace

TEST(Scenes, GotoWithoutEffectSendsEventsInOrderAndKeepsTheOldSceneLoaded) {
    SceneRig r;
    EXPECT_TRUE(r.scenes().gotoScene("scripts.splash"));
    EXPECT_TRUE(r.scenes().gotoScene("scripts.menu"));
    // The first change has no outgoing scene, so it gives three lines. In the second both "will"
    // events precede both "did" events, with the old scene ahead of the new in each pair.
    EXPECT_EQ(r.log, (Lines{"scripts.splash.create", "scripts.splash.show.will", "scripts.splash.show.did",
                            "scripts.menu.create", "scripts.splash.hide.will", "scripts.menu.show.will",
                            "scripts.splash.hide.did", "scripts.menu.show.did"}));
    EXPECT_EQ(r.scenes().currentSceneName(), "scripts.menu");
    ASSERT_TRUE(r.scenes().hasScene("scripts.splash"));
    // The scene left behind stays loaded but hidden.
    EXPECT_FALSE(r.scenes().getScene("scripts.splash")->view().visible);
    EXPECT_FALSE(r.scenes().gotoScene("scripts.menu"));  // already there
    // An unregistered name is refused with false, like the scene already showing.
    EXPECT_FALSE(r.scenes().gotoScene("scripts.unknown"));
    EXPECT_FALSE(r.scenes().hasScene("scripts.game-scene"));
}

TEST(Scenes, FadeRunsOutThenInOverTheTime) {
    SceneRig r;
    r.scenes().gotoScene("scripts.menu");
    r.log.clear();
    r.scenes().gotoScene("scripts.game-scene", {.effect = SceneEffect::fade, .time = 2000});
    auto game = r.scenes().getScene("scripts.game-scene");
    auto menu = r.scenes().getScene("scripts.menu");
    EXPECT_EQ(r.log, (Lines{"scripts.game-scene.create", "scripts.menu.hide.will", "scripts.game-scene.show.will"}));
    EXPECT_TRUE(r.scenes().isChanging());
    // A 2000 ms fade spends 1000 ms fading the old scene out and 1000 ms fading the new one in. At
    // 500 the old view is half transparent and the new one not yet shown.
    r.e.advance(500);
    EXPECT_NEAR(menu->view().alpha, 0.5, 0.02);
    EXPECT_FALSE(game->view().visible);
    // Now 1100 ms in: the swap at 1000 has hidden the menu, and the game is 100 ms into its half,
    // with alpha near 0.1.
    r.e.advance(600);
    EXPECT_EQ(r.log.back(), "scripts.menu.hide.did");
    EXPECT_TRUE(game->view().visible);
    EXPECT_LT(game->view().alpha, 0.2);
    r.e.advance(1000);
    EXPECT_EQ(r.log.back(), "scripts.game-scene.show.did");
    EXPECT_DOUBLE_EQ(game->view().alpha, 1);
    EXPECT_FALSE(r.scenes().isChanging());
    // The game's pause of every tween does not hold a scene change.
    r.e.tweens().pauseAll();
    r.scenes().gotoScene("scripts.menu", {.effect = SceneEffect::fade, .time = 200});
    r.e.advance(300);
    EXPECT_EQ(r.log.back(), "scripts.menu.show.did");
}

TEST(Scenes, RemoveSceneDestroysAndFreesTheView) {
    SceneRig r;
    r.scenes().gotoScene("scripts.menu");
    r.scenes().gotoScene("scripts.game-scene");
    // Held weakly, so the test itself does not keep the view alive and can tell that removal freed
    // it.
    std::weak_ptr<Group> view = r.scenes().getScene("scripts.menu")->viewPtr();
    r.log.clear();
    EXPECT_TRUE(r.scenes().removeScene("scripts.menu"));
    EXPECT_EQ(r.log, (Lines{"scripts.menu.destroy"}));
    EXPECT_FALSE(r.scenes().hasScene("scripts.menu"));
    EXPECT_TRUE(view.expired());
    EXPECT_FALSE(r.scenes().removeScene("scripts.menu"));

    // Removing the current scene, then going on: only the new scene's events.
    r.scenes().removeScene("scripts.game-scene");
    EXPECT_EQ(r.scenes().currentScene(), nullptr);
    r.log.clear();
    r.scenes().gotoScene("scripts.menu", {.effect = SceneEffect::fade, .time = 2000});
    // With no scene to leave, no hide events appear, though the fade still runs.
    r.e.advance(2100);
    EXPECT_EQ(r.log, (Lines{"scripts.menu.create", "scripts.menu.show.will", "scripts.menu.show.did"}));
}

// The menu and the game screen remove the old scene before the fade: the
// new one still takes the whole time, its first half over an empty screen.
TEST(Scenes, FadeAfterTheOldSceneWasRemovedTakesTheWholeTime) {
    SceneRig r;
    r.scenes().gotoScene("scripts.menu");
    r.scenes().removeScene("scripts.menu");
    r.log.clear();
    r.scenes().gotoScene("scripts.game-scene", {.effect = SceneEffect::fade, .time = 2000});
    auto game = r.scenes().getScene("scripts.game-scene");
    // 900 ms is inside the first half of 1000 ms, so the new view stays hidden although nothing is
    // fading out.
    r.e.advance(900);
    EXPECT_FALSE(game->view().visible);
    EXPECT_TRUE(r.scenes().isChanging());
    // 1500 ms in total, 500 ms into the second half, hence an alpha near 0.5. "did" is still
    // missing at 1900 and there by 2100.
    r.e.advance(600);
    EXPECT_TRUE(game->view().visible);
    EXPECT_NEAR(game->view().alpha, 0.5, 0.05);
    EXPECT_EQ(r.log.back(), "scripts.game-scene.show.will");
    r.e.advance(400);
    EXPECT_EQ(r.log.back(), "scripts.game-scene.show.will");
    r.e.advance(200);
    EXPECT_EQ(r.log.back(), "scripts.game-scene.show.did");
    EXPECT_DOUBLE_EQ(game->view().alpha, 1);
    EXPECT_FALSE(r.scenes().isChanging());
}

TEST(Scenes, SceneMayRemoveItselfFromItsOwnHandler) {
    SceneRig r;
    r.hooks["scripts.other"] = [&](const std::string& what, const SceneEvent& e) {
        // Removes the scene while its own handler is still running, at the swap in mid-fade; the
        // fade has to carry on to the menu's last event regardless.
        if (what == "hide" && e.phase == ScenePhase::did) r.scenes().removeScene("scripts.other");
    };
    r.scenes().gotoScene("scripts.other");
    r.scenes().gotoScene("scripts.menu", {.effect = SceneEffect::fade, .time = 100});
    r.e.advance(200);
    EXPECT_FALSE(r.scenes().hasScene("scripts.other"));
    EXPECT_EQ(r.log.back(), "scripts.menu.show.did");
}

TEST(Overlay, OpensAndClosesWithoutTellingTheSceneBelow) {
    SceneRig r;
    r.scenes().gotoScene("scripts.game-scene");
    r.log.clear();
    Scene* parentSeen = nullptr;
    std::string paramSeen;
    r.hooks["scripts.modal"] = [&](const std::string& what, const SceneEvent& e) {
        if (what == "create") {
            parentSeen = e.parent;
            // any_cast needs the exact type stored. The caller therefore wraps the text in
            // std::string, since a bare literal would be held as a const char pointer and make
            // this throw.
            paramSeen = std::any_cast<std::string>(*e.params);
        }
    };
    r.scenes().showOverlay(
        "scripts.modal",
        {.effect = SceneEffect::zoomInOutFade, .time = 300, .isModal = true, .params = std::string("pause")});
    EXPECT_EQ(parentSeen, r.scenes().currentScene().get());
    EXPECT_EQ(paramSeen, "pause");
    auto overlay = r.scenes().overlay();
    ASSERT_TRUE(overlay);
    EXPECT_LT(overlay->view().xScale, 0.01);
    // Half of the 300 ms opening.
    r.e.advance(150);
    EXPECT_NEAR(overlay->view().alpha, 0.5, 0.06);
    // The centre line at x 320 must stay put: x + 320 * scale = 320. At scale 0.5 that puts the
    // view's origin at 160.
    EXPECT_NEAR(overlay->view().x, 320 * (1 - overlay->view().xScale), 1e-6);  // zooms about the centre
    r.e.advance(200);
    EXPECT_EQ(r.log, (Lines{"scripts.modal.create", "scripts.modal.show.will", "scripts.modal.show.did"}));
    r.scenes().hideOverlay(SceneEffect::zoomInOutFade, 300);
    // From the start of closing, overlay() reports none, yet the scene stays loaded until the
    // effect ends and its destroy event is sent.
    EXPECT_EQ(r.scenes().overlay(), nullptr);  // closing counts as closed
    EXPECT_TRUE(r.scenes().hasScene("scripts.modal"));
    r.e.advance(350);
    EXPECT_EQ(r.log, (Lines{"scripts.modal.create", "scripts.modal.show.will", "scripts.modal.show.did",
                            "scripts.modal.hide.will", "scripts.modal.hide.did", "scripts.modal.destroy"}));
    EXPECT_FALSE(r.scenes().hasScene("scripts.modal"));
    EXPECT_FALSE(r.e.touch().hasModalBarrier());
}

TEST(Overlay, ANewOverlayDestroysTheOldOneFirstEvenWhileClosing) {
    // Runs once with the first overlay fully open and once with it already on its way out.
    for (bool closing : {false, true}) {
        SceneRig r;
        r.scenes().gotoScene("scripts.menu");
        // No effect is given, so this overlay is fully shown before the log is cleared.
        r.scenes().showOverlay("scripts.modal", {.params = std::string("first")});
        std::weak_ptr<Scene> first = r.scenes().overlay();
        if (closing) r.scenes().hideOverlay(SceneEffect::fade, 300);
        r.log.clear();
        r.scenes().showOverlay("scripts.modal", {.effect = SceneEffect::fade, .time = 300});
        // Both overlays use the same name, so this proves that the second is a new object and not
        // the first one shown again.
        EXPECT_TRUE(first.expired());
        Lines expected;
        // When closing had already begun, "hide.will" was sent before the log was cleared and must
        // not be sent twice. The remaining events still have to come, before the new overlay is
        // created.
        if (!closing) expected = {"scripts.modal.hide.will"};
        expected.insert(expected.end(), {"scripts.modal.hide.did", "scripts.modal.destroy", "scripts.modal.create",
                                         "scripts.modal.show.will"});
        EXPECT_EQ(r.log, expected) << "closing " << closing;
        r.e.advance(400);
        EXPECT_EQ(r.log.back(), "scripts.modal.show.did");
    }
}

TEST(Overlay, ChangingSceneClosesTheOverlay) {
    SceneRig r;
    r.scenes().gotoScene("scripts.game-scene");
    r.scenes().showOverlay("scripts.modal", {.effect = SceneEffect::zoomInOutFade, .time = 300, .isModal = true});
    r.e.advance(100);  // still opening
    r.log.clear();
    r.scenes().gotoScene("scripts.menu", {.effect = SceneEffect::fade, .time = 2000});
    // The opening was 100 ms into its 300, so it is first completed with "show.did", then closed
    // at once and destroyed. All of this precedes the creation of the new scene, even though that
    // scene fades in over 2000 ms.
    EXPECT_EQ(r.log, (Lines{"scripts.modal.show.did", "scripts.modal.hide.will", "scripts.modal.hide.did",
                            "scripts.modal.destroy", "scripts.menu.create", "scripts.game-scene.hide.will",
                            "scripts.menu.show.will"}));
    // A modal barrier left behind would go on blocking touches in the new scene.
    EXPECT_FALSE(r.e.touch().hasModalBarrier());
    EXPECT_FALSE(r.scenes().hasScene("scripts.modal"));
}

TEST(Overlay, HideAtOnceAndHandlersThatCloseThemselves) {
    SceneRig r;
    r.scenes().gotoScene("scripts.menu");
    r.scenes().hideOverlay();  // none open: nothing
    r.hooks["scripts.modal"] = [&](const std::string& what, const SceneEvent& e) {
        // Closes the overlay from inside the event that announces it as shown, while showOverlay
        // is still running. The log must nevertheless hold the full sequence, each event once.
        if (what == "show" && e.phase == ScenePhase::did) r.scenes().hideOverlay();
    };
    r.log.clear();
    r.scenes().showOverlay("scripts.modal");
    EXPECT_EQ(r.log, (Lines{"scripts.modal.create", "scripts.modal.show.will", "scripts.modal.show.did",
                            "scripts.modal.hide.will", "scripts.modal.hide.did", "scripts.modal.destroy"}));
    EXPECT_FALSE(r.scenes().hasScene("scripts.modal"));
    EXPECT_FALSE(r.scenes().showOverlay("scripts.menu"));  // the current scene is no overlay
}

TEST(Scenes, ChangingSceneFromAHandlerMidFadeFinishesTheFirstChange) {
    SceneRig r;
    r.hooks["scripts.splash"] = [&](const std::string& what, const SceneEvent& e) {
        if (what == "hide" && e.phase == ScenePhase::did) r.scenes().gotoScene("scripts.game-scene");
    };
    r.scenes().gotoScene("scripts.splash");
    r.scenes().gotoScene("scripts.menu", {.effect = SceneEffect::fade, .time = 1000});
    r.log.clear();
    // The first fade swaps at 500 ms, and the hook then asks for the game scene. The menu's change
    // is completed on the spot, giving its "show.did", before the second change starts. That one
    // has no effect and runs through at once.
    r.e.advance(1200);
    EXPECT_EQ(r.log, (Lines{"scripts.splash.hide.did", "scripts.menu.show.did", "scripts.game-scene.create",
                            "scripts.menu.hide.will", "scripts.game-scene.show.will", "scripts.menu.hide.did",
                            "scripts.game-scene.show.did"}));
    EXPECT_EQ(r.scenes().currentSceneName(), "scripts.game-scene");
    EXPECT_FALSE(r.scenes().isChanging());
    EXPECT_TRUE(r.scenes().currentScene()->view().visible);
    // The interrupted fade must not leave its mark: the final scene is fully opaque and the menu,
    // cut off at the start of its fade-in, ends up hidden.
    EXPECT_DOUBLE_EQ(r.scenes().currentScene()->view().alpha, 1);
    EXPECT_FALSE(r.scenes().getScene("scripts.menu")->view().visible);
}
