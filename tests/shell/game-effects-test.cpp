// The special pieces' sprites and the Panic events' creatures on the game
// screen of the app with the real controller and the built art: what a tap
// puts on the layers, when it goes, and that nothing is left when the screen
// goes away in the middle of an effect.
#include "art/sheet-library.h"
#include "board/game-context.h"
#include "board/tumbrix-utils.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "shell-fixture.h"
#include "shell/controller-session.h"
#include "shell/datablock.h"

namespace {

constexpr const char* kLineFire = "images/effects/effect-line-fire.png";
constexpr const char* kBlowing = "images/effects/blowing-piece-animation.png";
constexpr const char* kStop = "images/effects/stop-effect.png";
constexpr const char* kStopEnd = "images/effects/stop-effect-end.png";

using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

// The sprites of a strip among a group's children.
Sprites spritesOf(const engine::Group& group, const std::string& strip) {
    // Looks at the group's direct children and no deeper. A child that is no sprite casts to null
    // and is passed over, and a sprite without a sheet is dropped before its path is read. Removed
    // sprites are filtered out too, so an empty result means that none is alive on this group.
    Sprites found;
    for (const auto& child : group.children()) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(child);
        if (sprite && sprite->sheet() && sprite->sheet()->path() == strip && !sprite->isRemoved())
            found.push_back(sprite);
    }
    return found;
}

// Plays with the real controller session on the built art, unlike a plain ShellTest. The asset
// folder is set and the mode helps are marked as shown before makeApp, so that the app is made
// with both. The session is bound after it, because it belongs to that app, and the menu comes
// last.
class GameEffectsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();
        markModeHelpsShown();
        makeApp();
        controller = bindControllerSession();
        startToMenu();
    }

    // These three look up the current game or screen on each call. A test that leaves and plays
    // again gets the new objects from them, while a reference kept from before still means the old
    // ones.
    TumbrixEngine& game() { return controller->game()->controller; }
    BoardEngine& board() { return game().boardEngine(); }
    engine::Group& layer(int index) { return *gameScene()->layer(index); }

    // Into a game of the mode, on a board that has filled and settles.
    void play(const std::string& mode) {
        // A failed ASSERT returns from this helper alone and the test would run on. That is why
        // callers wrap play and leaveForTheMenu in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(app->press("play"));
        eng->advance(400);
        ASSERT_TRUE(app->press(mode));
        // A game left for the menu is saved: this is a new one.
        if (!dialogs().empty() && dialogs().back() == "newGameConfirmation") {
            ASSERT_TRUE(app->press("newGame"));
        }
        eng->advance(2200);
        ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
        ASSERT_TRUE(controller->exists());
        // The filling is stepped frame by frame with a cap, so a board that never settles fails on
        // the next line instead of hanging the run.
        for (int i = 0; i < 600 && !board().isStateReady(); ++i) eng->step();
        ASSERT_TRUE(board().isStateReady());
    }

    // A piece at rest on a cell, as the driver's fixture command puts it.
    void place(int row, int col, int value) {
        TumbrixCell& cell = board().cells()[row][col];
        // The filled board may hold a piece here already, so the cell is reset before it takes the
        // new one. The piece is made at the position tapCell reads for the same row and column,
        // which is why a tap on the cell finds it.
        cell.reset();
        const PiecePos& at = board().utils().getPiecePos(row, col);
        cell.take(board().utils().createPiece(value, &at, board().group()));
    }

    void tapCell(int row, int col) {
        const PiecePos& at = board().utils().getPiecePos(row, col);
        // Piece positions count from the centre of the content, while touches are given in content
        // coordinates, hence the added centre.
        const double x = eng->content().centerX() + at.x;
        const double y = eng->content().centerY() + at.y;
        eng->touch().dispatch(engine::TouchPhase::began, x, y);
        // One frame passes with the finger down. None passes after the release, so what a test
        // sees right after tapCell was made by the touch itself or by this one frame.
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::ended, x, y);
    }

    // Fires a special piece put on the cell.
    void fire(int row, int col, int value) {
        place(row, col, value);
        tapCell(row, col);
    }

    void leaveForTheMenu() {
        // The menu button belongs to the pause dialog, so the pause has to be open first. The two
        // waits cover the dialog's opening and the change of scene.
        ASSERT_TRUE(app->press("pause"));
        eng->advance(400);
        ASSERT_TRUE(app->press("menu"));
        eng->advance(2100);
        ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    }

    ControllerSession* controller = nullptr;
};

TEST_F(GameEffectsTest, LineDestroyerFiresOnEveryCellOfItsRowAndTheFireGoesWithTheStrike) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    fire(10, 5, CROSS_DESTROY_PIECE_VALUE);
    // Read with no frame after the release, so the twelve flames must be on layer 3 as soon as the
    // tap has been handled. The pointers are kept to follow these same sprites to their end.
    const Sprites flames = spritesOf(layer(3), kLineFire);
    ASSERT_EQ(flames.size(), 12u);
    for (const auto& sprite : flames) {
        EXPECT_EQ(sprite->sequence(), "random");
        EXPECT_TRUE(sprite->isPlaying());
        EXPECT_DOUBLE_EQ(sprite->rotation, 90);
        EXPECT_DOUBLE_EQ(sprite->xScale, 26.0 / 64.0);
    }
    // Brackets the end of the fire: all twelve still burn 400 ms after the tap and none is left at
    // 600 ms.
    eng->advance(400);
    EXPECT_EQ(spritesOf(layer(3), kLineFire).size(), 12u);
    eng->advance(200);
    EXPECT_TRUE(spritesOf(layer(3), kLineFire).empty());
    // spritesOf already leaves removed sprites out, so the flag is read from the kept pointers to
    // show that these very flames were removed.
    for (const auto& sprite : flames) EXPECT_TRUE(sprite->isRemoved());
}

TEST_F(GameEffectsTest, BlowerFliesOffTheLeftSideAndIsRemovedAtTheEndOfItsFlight) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    fire(10, 6, LEFT_BLOWING_PIECE_VALUE);
    const Sprites blowing = spritesOf(layer(3), kBlowing);
    ASSERT_EQ(blowing.size(), 1u);
    // The shared pointer keeps the sprite readable after the layer has let it go, which the last
    // checks depend on.
    const auto sprite = blowing.front();
    // Taken before any further frame, so the comparison after 250 ms measures the flight from its
    // start. The flight is over somewhere between 250 and 550 ms.
    const double startX = sprite->x;
    eng->advance(250);
    EXPECT_LT(sprite->x, startX);
    EXPECT_FALSE(sprite->isRemoved());
    eng->advance(300);
    EXPECT_TRUE(sprite->isRemoved());
    EXPECT_TRUE(spritesOf(layer(3), kBlowing).empty());
}

TEST_F(GameEffectsTest, StopperShowsTwelveStopSpritesOnTheFeederUntilTheFeederRunsAgain) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    // The stop has to act on a running feeder, otherwise the sprites would say nothing about when
    // it runs again.
    ASSERT_TRUE(game().feeder().isRunning());
    fire(10, 4, STOP_FEEDER_PIECE_VALUE);
    ASSERT_EQ(spritesOf(layer(2), kStop).size(), 12u);
    eng->advance(4000);
    EXPECT_EQ(spritesOf(layer(2), kStop).size(), 12u);
    // The stop ends after 5 s: the end animations replace the stop sprites
    // and go when their sequence has played.
    for (int i = 0; i < 240 && !spritesOf(layer(2), kStop).empty(); ++i) eng->step();
    EXPECT_TRUE(spritesOf(layer(2), kStop).empty());
    // The loop halts on the first frame without stop sprites, so the twelve end sprites must have
    // come on that same frame, with no gap between the two strips. Had the loop run out of steps
    // instead, the check above would fail.
    EXPECT_EQ(spritesOf(layer(2), kStopEnd).size(), 12u);
    eng->advance(600);
    EXPECT_TRUE(spritesOf(layer(2), kStopEnd).empty());
}

TEST_F(GameEffectsTest, NuclearBombShakesTheScreen) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    fire(10, 3, NUCLEAR_BOMB_PIECE_VALUE);
    // The shake has begun by the time the tap returns and is over within 500 ms.
    EXPECT_TRUE(gameScene()->isShaking());
    eng->advance(500);
    EXPECT_FALSE(gameScene()->isShaking());
}

TEST_F(GameEffectsTest, LeavingTheScreenMidEffectLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    // All three pieces are placed before the first tap, so that the taps follow each other a frame
    // apart and the effects overlap. The blower stands in row 9, off the burning row. The stopper
    // shares row 10 with the line destroyer and is tapped while that row is still on fire.
    place(10, 2, CROSS_DESTROY_PIECE_VALUE);
    place(9, 6, LEFT_BLOWING_PIECE_VALUE);
    place(10, 8, STOP_FEEDER_PIECE_VALUE);
    tapCell(10, 2);
    tapCell(9, 6);
    tapCell(10, 8);
    eng->advance(50);
    Sprites all = spritesOf(layer(3), kLineFire);
    for (const char* strip : {kBlowing}) {
        const Sprites more = spritesOf(layer(3), strip);
        all.insert(all.end(), more.begin(), more.end());
    }
    const Sprites stops = spritesOf(layer(2), kStop);
    ASSERT_EQ(stops.size(), 12u);
    all.insert(all.end(), stops.begin(), stops.end());
    // Twelve flames, one blower and twelve stop sprites make 25. Fewer would mean that one of the
    // effects had not begun or was already over, and the rest of the test would prove less than
    // its name says.
    ASSERT_GE(all.size(), 25u);
    // Taken while the game screen is still there: after the change to the menu, the check needs
    // this old layer and not the layer of a later screen.
    auto effects = gameScene()->layer(3);

    ASSERT_NO_FATAL_FAILURE(leaveForTheMenu());
    for (const auto& sprite : all) EXPECT_TRUE(sprite->isRemoved());
    EXPECT_EQ(effects->numChildren(), 0u);
    // Whatever the effects had still to do finds nothing to act on, and the
    // next game starts clean.
    eng->advance(6000);
    // The six seconds just passed outlast the five-second stop of the feeder, so anything left
    // waiting by the old game has had its chance to run before a new one starts.
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    EXPECT_TRUE(spritesOf(layer(3), kLineFire).empty());
    EXPECT_TRUE(spritesOf(layer(2), kStopEnd).empty());
    EXPECT_FALSE(board().isBoardLocked());
}

constexpr const char* kLockGold = "images/effects/destroy-lock-gold.png";
constexpr const char* kLockBronze = "images/effects/destroy-lock-bronze.png";
constexpr const char* kAttention = "images/effects/attention-effect.png";

TEST_F(GameEffectsTest, KeyBreaksEachLockWithItsOwnMetalOnThePieceLayerForOnePass) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    place(10, 5, 1);
    place(9, 8, 2);
    // The last flag gives the gold lock and the first, in the next line, the bronze one. The
    // asserts that follow confirm both, so a changed order of arguments fails there and not later
    // in the test.
    board().board()[10][5].piece->lock(layer(2), false, false, true);
    board().board()[9][8].piece->lock(layer(2), true, false, false);
    ASSERT_TRUE(board().board()[10][5].isGoldLocked());
    ASSERT_TRUE(board().board()[9][8].isBronzeLocked());
    // One gold key opens both locks, the bronze one included. What tells the metals apart is the
    // strip that plays on each cell.
    fire(10, 1, GOLD_KEY_PIECE_VALUE);

    const Sprites gold = spritesOf(layer(2), kLockGold);
    const Sprites bronze = spritesOf(layer(2), kLockBronze);
    ASSERT_EQ(gold.size(), 1u);
    ASSERT_EQ(bronze.size(), 1u);
    EXPECT_TRUE(spritesOf(layer(3), kLockGold).empty());
    // The cells are unlocked at once, while the breaking animation still plays. The board does not
    // wait for the picture.
    EXPECT_FALSE(board().board()[10][5].isLocked());
    EXPECT_FALSE(board().board()[9][8].isLocked());
    const PiecePos& goldAt = board().utils().getPiecePos(10, 5);
    const PiecePos& bronzeAt = board().utils().getPiecePos(9, 8);
    EXPECT_DOUBLE_EQ(gold.front()->x, goldAt.x);
    EXPECT_DOUBLE_EQ(gold.front()->y, goldAt.y);
    EXPECT_DOUBLE_EQ(bronze.front()->x, bronzeAt.x);
    EXPECT_DOUBLE_EQ(bronze.front()->y, bronzeAt.y);
    for (const auto& sprite : {gold.front(), bronze.front()}) {
        EXPECT_EQ(sprite->sequence(), "noLoop");
        EXPECT_TRUE(sprite->isPlaying());
        EXPECT_DOUBLE_EQ(sprite->xScale, 0.8);
        EXPECT_DOUBLE_EQ(sprite->yScale, 0.8);
    }
    // One pass of the strip ends between 400 and 600 ms after the tap.
    eng->advance(400);
    EXPECT_FALSE(gold.front()->isRemoved());
    eng->advance(200);
    EXPECT_TRUE(gold.front()->isRemoved());
    EXPECT_TRUE(bronze.front()->isRemoved());
    EXPECT_TRUE(spritesOf(layer(2), kLockGold).empty());
    EXPECT_TRUE(spritesOf(layer(2), kLockBronze).empty());
}

// Steps until a sprite of the strip is on the group; null after the steps.
std::shared_ptr<engine::Sprite> waitForSprite(engine::Engine& engine, const engine::Group& group,
                                              const std::string& strip, int steps) {
    // The look comes before the step, so a sprite already on the group is returned without any
    // time passing, and the caller gets it on the first frame it can be seen.
    for (int i = 0; i < steps; ++i) {
        const Sprites found = spritesOf(group, strip);
        if (!found.empty()) return found.front();
        engine.step();
    }
    return nullptr;
}

TEST_F(GameEffectsTest, PieceDroppedFromAboveFlashesWhereItLandsOnlyWhenItAsksForAttention) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    ASSERT_TRUE(board().dropNewPiece(3, false));
    // Stops on the very frame the piece has landed, the moment when a flash would show if this
    // piece had asked for one.
    for (int i = 0; i < 240 && board().droppingPiecesFromTopCount() > 0; ++i) eng->step();
    ASSERT_EQ(board().droppingPiecesFromTopCount(), 0);
    EXPECT_TRUE(spritesOf(layer(2), kAttention).empty());

    ASSERT_TRUE(board().dropNewPiece(6, true));
    const auto flash = waitForSprite(*eng, layer(2), kAttention, 240);
    ASSERT_NE(flash, nullptr);
    // No piece is still falling when the flash is first seen, so it comes with the landing and not
    // with the start of the drop.
    EXPECT_EQ(board().droppingPiecesFromTopCount(), 0);
    EXPECT_TRUE(spritesOf(layer(3), kAttention).empty());
    EXPECT_EQ(flash->sequence(), "noLoop");
    EXPECT_TRUE(flash->isPlaying());
    // Row 0 is used just for the x of column 6. The test does not fix the row where the piece
    // lands, so y is not compared.
    EXPECT_DOUBLE_EQ(flash->x, board().utils().getPiecePos(0, 6).x);
    eng->advance(400);
    EXPECT_FALSE(flash->isRemoved());
    eng->advance(200);
    EXPECT_TRUE(flash->isRemoved());
    EXPECT_TRUE(spritesOf(layer(2), kAttention).empty());
}

TEST_F(GameEffectsTest, LeavingTheScreenMidLockBreakAndFlashLeavesNoBoardSprite) {
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    place(10, 5, 1);
    board().board()[10][5].piece->lock(layer(2), false, false, true);
    ASSERT_TRUE(board().dropNewPiece(6, true));
    // The flash is awaited before the key is fired. The drop can take many frames, and the lock
    // break is over within 600 ms, so the other order could lose it before both play together.
    const auto flash = waitForSprite(*eng, layer(2), kAttention, 240);
    ASSERT_NE(flash, nullptr);
    fire(10, 1, GOLD_KEY_PIECE_VALUE);
    const Sprites gold = spritesOf(layer(2), kLockGold);
    ASSERT_EQ(gold.size(), 1u);
    ASSERT_FALSE(flash->isRemoved());
    auto pieces = gameScene()->layer(2);

    // Paused, then off to the menu while both still play.
    ASSERT_TRUE(app->press("pause"));
    eng->advance(400);
    // The way to the menu is spelled out here instead of calling leaveForTheMenu, because both
    // sprites must be seen alive between the pause and the menu. Without that, they might have
    // ended by themselves.
    ASSERT_FALSE(gold.front()->isRemoved());
    ASSERT_FALSE(flash->isRemoved());
    ASSERT_TRUE(app->press("menu"));
    eng->advance(2100);
    ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    EXPECT_TRUE(gold.front()->isRemoved());
    EXPECT_TRUE(flash->isRemoved());
    EXPECT_TRUE(spritesOf(*pieces, kLockGold).empty());
    EXPECT_TRUE(spritesOf(*pieces, kAttention).empty());
    eng->advance(2000);
    ASSERT_NO_FATAL_FAILURE(play("tumbrix"));
    EXPECT_TRUE(spritesOf(layer(2), kLockGold).empty());
    EXPECT_TRUE(spritesOf(layer(2), kAttention).empty());
}

// The creature's images are the game sheet's named frames.
int framesNamed(const engine::Group& group, const Datablock& datablock, std::initializer_list<const char*> names) {
    // Counts names and not images: the break leaves after the first match, so two images with one
    // frame count once. A result equal to the number of names means that every one was found.
    int found = 0;
    for (const char* name : names) {
        const auto index = datablock.gameSheetInfo()->getFrameIndex(name);
        for (const auto& child : group.children()) {
            auto image = std::dynamic_pointer_cast<engine::Image>(child);
            // A name the sheet lacks gives an empty index and can't match, and an image without a
            // frame is dropped before its number is read. The sheet is compared too, since the
            // same number on another sheet is another picture.
            if (image && index && image->frame() && image->sheet() == datablock.gameSheet() &&
                image->frameNumber() == *index) {
                ++found;
                break;
            }
        }
    }
    return found;
}

TEST_F(GameEffectsTest, PanicEventsShowTheirCreaturesOverTheBoard) {
    ASSERT_NO_FATAL_FAILURE(play("panic"));
    PanicEvents& events = game().panicEvents();
    const Datablock& datablock = app->context().datablock;

    events.begin(PanicEventKind::speedDemon);
    PanicEvent* demon = events.running();
    ASSERT_TRUE(demon && demon->group());
    // The creature's group hangs on the scene's view itself, beside the layers and not inside one.
    EXPECT_EQ(demon->group()->parent(), &gameScene()->view());
    EXPECT_EQ(framesNamed(*demon->group(), datablock, {"DEMON_BODY", "DEMON_HEAD", "SPEED_DEMON_TEXT"}), 3);
    const Sprites lightning = spritesOf(*demon->group(), "images/effects/speed-demon-lightning.png");
    ASSERT_EQ(lightning.size(), 1u);
    EXPECT_TRUE(lightning.front()->isPlaying());
    // Ends the demon first, so that running() gives the virus after the next begin.
    events.stopNPC(false);

    events.begin(PanicEventKind::virus);
    PanicEvent* virus = events.running();
    ASSERT_TRUE(virus && virus->group());
    EXPECT_EQ(framesNamed(*virus->group(), datablock, {"BUG", "BUG_MOUTH"}), 2);
    const Sprites wings = spritesOf(*virus->group(), "images/effects/virus-wings.png");
    ASSERT_EQ(wings.size(), 1u);
    EXPECT_TRUE(wings.front()->isPlaying());
    // The group is kept for the check after leaving, when the event is no longer asked for
    // anything.
    auto creature = virus->group();

    // The screen goes while the bug flies: its creature goes with it.
    ASSERT_NO_FATAL_FAILURE(leaveForTheMenu());
    EXPECT_TRUE(creature->isRemoved());
    // No expectation follows. Twelve more seconds have to pass without a late step of the event
    // failing on the game that went.
    eng->advance(12000);
}

TEST_F(GameEffectsTest, BlockStormDrawsItsCloudRainAndTitle) {
    ASSERT_NO_FATAL_FAILURE(play("panic"));
    PanicEvents& events = game().panicEvents();
    events.begin(PanicEventKind::blockStorm);
    // The storm has a start delay, so its pictures are looked for 50 ms after it, and running() is
    // read after the wait.
    eng->advance(BLOCK_STORM_START_DELAY + 50);
    PanicEvent* storm = events.running();
    ASSERT_TRUE(storm && storm->group());
    EXPECT_EQ(framesNamed(*storm->group(), app->context().datablock,
                          {"RAIN_FRAME_1", "RAIN_FRAME_2", "LIGHTNING", "RAIN_2", "CLOUD", "BLOCK_STORM_TEXT"}),
              6);
}

}  // namespace
