/*
 * Checks how dialogs stack inside an overlay and how one overlay follows another: which callbacks
 * run, in what order and how often. Each test goes to the menu, opens an overlay from a shared
 * ModalRecord, then closes, replaces or tears it down. A record can carry dialogCloseCallback,
 * which belongs to its dialog, and onSceneClose, which belongs to the overlay as a whole.
 * dialogs() lists the stack from the bottom up.
 */
#include "shell-fixture.h"
#include "shell/lucky-spin-handler.h"

namespace {

using Overlay = ShellTest;

TEST_F(Overlay, OpeningWhileTheOldOneClosesKeepsTheNewStackWhole) {
    startToMenu();
    int closes = 0;
    auto pause = std::make_shared<ModalRecord>();
    pause->onSceneClose = [&] { ++closes; };
    openDialog("pause", pause);
    ASSERT_TRUE(app->press("close"));
    EXPECT_EQ(closes, 1);
    // The old overlay is still closing when the next one opens.
    auto over = std::make_shared<ModalRecord>();
    // Filled in by hand because openOverlay is called directly here, with no time passing since
    // the close was pressed.
    over->target = "dialog";
    over->id = "gameOver";
    ASSERT_TRUE(app->context().openOverlay(over, OverlayStyle::dialog));
    // Leaves time for the old overlay to finish closing. Its late clean-up must neither take
    // gameOver off the stack nor run onSceneClose again.
    eng->advance(1000);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"gameOver"});
    EXPECT_EQ(app->overlayState(), Record({{"target", "dialog"}, {"id", "gameOver"}}));
    EXPECT_EQ(closes, 1);
}

TEST_F(Overlay, OpeningOverAnOpenOneReplacesIt) {
    startToMenu();
    std::vector<std::string> log;
    auto options = std::make_shared<ModalRecord>();
    options->dialogCloseCallback = [&] { log.push_back("options gone"); };
    openDialog("options", options);
    // Nobody presses close: opening the second dialog is enough to run the first one's callback,
    // and the new dialog takes its place instead of lying on top.
    openDialog("replay60sMode");
    EXPECT_EQ(log, std::vector<std::string>{"options gone"});
    EXPECT_EQ(dialogs(), std::vector<std::string>{"replay60sMode"});
}

TEST_F(Overlay, TearingDownCallsEveryDialogsCallbackTopFirst) {
    startToMenu();
    std::vector<std::string> log;
    auto bottom = std::make_shared<ModalRecord>();
    bottom->dialogCloseCallback = [&] { log.push_back("bottom"); };
    openDialog("options", bottom);
    auto& handler = app->dialogHandler();
    auto topRecord = std::make_shared<ModalRecord>();
    topRecord->dialogCloseCallback = [&] { log.push_back("top"); };
    auto top = handler.newDialog(topRecord, "message");
    // newDialog only makes the dialog; it joins the stack here, above the one that is on top at
    // this moment.
    handler.pushDialog(top, handler.getTopDialog());
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"options", "message"}));
    // Removes the overlay without a press on close, so the whole stack has to be unwound and each
    // dialog told, the top one first.
    eng->scenes().hideOverlay();
    EXPECT_EQ(log, (std::vector<std::string>{"top", "bottom"}));
}

TEST_F(Overlay, ClosingTheLastDialogCallsOnSceneCloseOnceAfterTheCloseStarted) {
    startToMenu();
    std::vector<std::string> seen;
    auto record = std::make_shared<ModalRecord>();
    // Notes the state at the moment of the call: modalScene() is already null, although the scene
    // is only checked to be gone 400 ms later.
    record->onSceneClose = [&] { seen.push_back(app->modalScene() ? "open" : "closing"); };
    openDialog("options", record);
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(seen, std::vector<std::string>{"closing"});
    EXPECT_FALSE(eng->scenes().hasScene("scripts.modal"));
}

TEST_F(Overlay, ClosingAPushedDialogCallsOnlyItsOwnCallback) {
    startToMenu();
    int sceneCloses = 0, pushedCloses = 0;
    auto record = std::make_shared<ModalRecord>();
    record->onSceneClose = [&] { ++sceneCloses; };
    openDialog("options", record);
    auto& handler = app->dialogHandler();
    auto pushed = std::make_shared<ModalRecord>();
    pushed->dialogCloseCallback = [&] { ++pushedCloses; };
    handler.pushDialog(handler.newDialog(pushed, "message"), handler.getTopDialog());
    handler.addDialogFrame(*handler.getTopDialog());
    ASSERT_TRUE(app->press("close"));
    EXPECT_EQ(pushedCloses, 1);
    // The options dialog is still on the stack, so the overlay stays open and its own callback
    // must wait.
    EXPECT_EQ(sceneCloses, 0);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"options"});
}

TEST_F(Overlay, AnOldOverlaysLateDestroyNeverPopsTheCurrentStack) {
    startToMenu();
    openDialog("options");
    // A group that was never part of the open overlay plays the old one. destroy has to notice
    // that it is not the current view and leave the stack alone.
    auto stray = engine::Group::create();
    app->dialogHandler().destroy({}, *stray);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"options"});
}

// Every target has its handler now: the wheel opens as the control handler.
TEST_F(Overlay, TheWheelOpensAsItsOwnHandler) {
    startToMenu();
    auto wheel = std::make_shared<ModalRecord>();
    wheel->target = "lucky-spin";
    EXPECT_TRUE(app->context().openOverlay(wheel, OverlayStyle::dialog));
    EXPECT_EQ(app->overlayState()["target"], "lucky-spin");
    // Compared by address: the scene must use the app's one wheel object, not another handler of
    // the same kind.
    EXPECT_EQ(app->modalScene()->handler(), &app->wheel());
    EXPECT_FALSE(eng->log().contains("not part of this build"));
}

}  // namespace
