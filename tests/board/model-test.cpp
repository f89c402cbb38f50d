// The board model: locks, frost, a cell's destroy and its effects, frame
// names and the device-dependent layout.
#include "board-rig.h"

#include "platform/sprite.h"

namespace {

// Records which effect a destroyed piece asked for, in call order, so a test can compare the whole
// list. Positions and the group are dropped; only the destroy and star effects note the value,
// because the bomb and bonus calls carry none.
struct RecordingEffects : BoardEffects {
    std::vector<std::string> seen;
    void createPieceDestroyEffect(int value, double, double, engine::Group&) override {
        seen.push_back("destroy " + std::to_string(value));
    }
    void createBonusPieceDestroy(double, double, engine::Group&) override { seen.push_back("bonus"); }
    void createStarPieceDestroyEffect(int value, double, double, engine::Group&) override {
        seen.push_back("star " + std::to_string(value));
    }
    void createBombEffect(double, double, engine::Group&) override { seen.push_back("bomb"); }
};

// Puts a new piece at the cell's own position and hands it to the cell. The caller gets the same
// piece, so what a test does to it afterwards, such as locking or freezing, is seen through the
// cell too.
PiecePtr place(BoardRig& rig, TumbrixCell& cell, int value) {
    const PiecePos& at = rig.utils->getPiecePos(cell.index.row, cell.index.col);
    PiecePtr p = rig.utils->createPiece(value, &at, rig.layer.get());
    cell.take(p);
    return p;
}

TEST(Piece, LockRemovalFollowsTheKey) {
    // Each case starts with all three locks on one piece and applies the keys in order. For {3, 2,
    // 2, 2} the gold key opens gold, the first silver key opens silver, the next opens bronze, and
    // the last finds nothing and answers false. Key 0 stands for a plain destroy and needs no
    // match.
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<bool> answers;
        bool bronze, silver, gold;  // locks left
    } cases[] = {
        {"destroys take the strongest first", {0, 0, 0, 0}, {true, true, true, false}, false, false, false},
        {"gold key three times", {3, 3, 3}, {true, true, true}, false, false, false},
        {"bronze key opens nothing under gold", {1}, {false}, true, true, true},
        {"silver key opens nothing under gold", {2}, {false}, true, true, true},
        {"gold then silver then bronze", {3, 2, 1}, {true, true, true}, false, false, false},
        {"silver takes silver, then bronze", {3, 2, 2, 2}, {true, true, true, false}, false, false, false},
    };
    for (const Case& c : cases) {
        BoardRig rig;
        PiecePtr p = place(rig, rig.board.cells()[5][5], 2);
        p->lock(*rig.layer, true, true, true);
        std::vector<bool> answers;
        for (int key : c.keys) answers.push_back(p->destroyLock(rig.layer.get(), key));
        EXPECT_EQ(answers, c.answers) << c.name;
        EXPECT_EQ(p->isBronzeLocked(), c.bronze) << c.name;
        EXPECT_EQ(p->isSilverLocked(), c.silver) << c.name;
        EXPECT_EQ(p->isGoldLocked(), c.gold) << c.name;
    }
}

TEST(Piece, FrostNeverOnALockAndItEndsCollecting) {
    BoardRig rig;
    PiecePtr locked = place(rig, rig.board.cells()[0][0], 2);
    // A lock keeps frost out: freezing a locked piece is quietly ignored, so the two states do not
    // overlap.
    locked->lock(*rig.layer, true, false, false);
    locked->freeze(*rig.layer, false);
    EXPECT_FALSE(locked->isFrozen());

    PiecePtr bomb = place(rig, rig.board.cells()[0][1], BOMB_PIECE_VALUE);
    // The flag is set on the piece but read through the cell, which answers for the piece it
    // holds. Freezing must clear it, otherwise a frozen bomb could still be collected.
    bomb->collectibleTransform();
    EXPECT_TRUE(rig.board.board()[0][1].isCollectible());
    bomb->freeze(*rig.layer, false);
    EXPECT_TRUE(bomb->isFrozen());
    EXPECT_FALSE(rig.board.board()[0][1].isCollectible());
    // Kept before unfreeze, so the frost sprite can still be asked whether it left the layer.
    auto frost = bomb->frozenSprite;
    bomb->unfreeze(rig.layer.get());
    EXPECT_FALSE(bomb->isFrozen());
    EXPECT_TRUE(frost->isRemoved());
}

TEST(Cell, DestroyPicksItsEffectAndRespectsFrostAndLocks) {
    // An override of 0 lets the piece's own value choose the effect, -1 suppresses the effect
    // though the piece still goes, and another value takes the place of the piece's own: a 3
    // destroyed with the bonus value plays the bonus effect. The chest (120) shares the star
    // effect, while the cross (104) gets the ordinary one.
    struct Case {
        int value;
        int override;
        const char* effect;  // nullptr: none
    } cases[] = {
        {3, 0, "destroy 3"},
        {3, -1, nullptr},
        {BOMB_PIECE_VALUE, 0, "bomb"},
        {STAR_PIECE_VALUE, 0, "star 118"},
        {3, BONUS_PIECE_VALUE, "bonus"},
        {CHEST_OF_STARS_PIECE_VALUE, 0, "star 120"},
        {CROSS_DESTROY_PIECE_VALUE, 0, "destroy 104"},
    };
    for (const Case& c : cases) {
        BoardRig rig;
        auto fx = std::make_shared<RecordingEffects>();
        // The recorder has to be installed before the destroy, since the effect is requested
        // during that call.
        rig.utils->setEffects(fx);
        TumbrixCell& cell = rig.board.cells()[4][4];
        PiecePtr p = place(rig, cell, c.value);
        // Held separately because the cell drops its piece when destroyed, and the sprite's
        // removal is checked after that.
        auto sprite = p->sprite;
        cell.destroy(rig.effects.get(), c.override);
        EXPECT_TRUE(cell.isEmpty()) << c.value;
        EXPECT_FALSE(cell.piece) << c.value;
        EXPECT_TRUE(sprite->isRemoved()) << c.value;
        EXPECT_EQ(fx->seen, c.effect ? std::vector<std::string>{c.effect} : std::vector<std::string>{}) << c.value;
    }

    BoardRig rig;
    TumbrixCell& frozen = rig.board.cells()[1][1];
    place(rig, frozen, 4)->freeze(*rig.layer, false);
    frozen.destroy(rig.effects.get(), 0);
    EXPECT_EQ(frozen.value, 4);  // no permission: stays
    // Lightning gets through the frost that stopped the plain destroy just before, with the same
    // arguments.
    frozen.lightingDestroy(rig.effects.get(), 0);
    EXPECT_TRUE(frozen.isEmpty());

    TumbrixCell& locked = rig.board.cells()[2][2];
    // With two locks on, one destroy is spent on the silver lock. The bronze lock and the value 5
    // stay.
    place(rig, locked, 5)->lock(*rig.layer, true, true, false);
    locked.destroy(rig.effects.get(), 0);
    EXPECT_EQ(locked.value, 5);
    EXPECT_TRUE(locked.isBronzeLocked());
    EXPECT_FALSE(locked.isSilverLocked());
}

TEST(Piece, AMoveWithoutAMotionFlagSaysSoAndReportsNothing) {
    BoardRig rig;
    // The sink swallows the output while capture keeps the lines for the search at the end.
    rig.eng().log().setSink([](std::string_view) {});
    rig.eng().log().capture(true);
    struct Counter : PieceMotionCallback {
        int reports = 0;
        void pieceDropped(const PiecePtr&) override { ++reports; }
        void pieceMoved(const PiecePtr&) override { ++reports; }
    } counter;
    const PiecePos& at = rig.utils->getPiecePos(0, 0);
    PiecePtr p = rig.utils->createPiece(1, &at, rig.layer.get());
    p->dropToIndex({3, 0}, counter, 100, 0);
    // When the drop ends, the flags decide which callback is told. With both cleared, the piece
    // can only log its unknown state, so the counter stays at 0.
    p->isDropping = p->isMoving = false;  // as if something cleared them meanwhile
    rig.advance(200);
    EXPECT_EQ(counter.reports, 0);
    EXPECT_TRUE(rig.eng().log().contains(">>> unknown piece state"));
}

TEST(Piece, ACallbackThatIsGoneIsNeverCalled) {
    BoardRig rig;
    const PiecePos& at = rig.utils->getPiecePos(0, 0);
    PiecePtr p = rig.utils->createPiece(1, &at, rig.layer.get());
    {
        // Passed by reference and destroyed at the end of this block, before any time has passed,
        // so the piece must notice by itself that its listener is gone. The drop still has to
        // finish at row 3.
        PieceMotionCallback gone;
        p->dropToIndex({3, 0}, gone, 100, 0);
    }
    rig.advance(200);  // under the sanitizers a call into it would be caught
    EXPECT_EQ(p->sprite->y, rig.utils->getPiecePos(3, 0).y);
}

TEST(Utils, FrameNamesAndTints) {
    // A colour's frame name is made of the skin and the colour: value 3 in skin 3 gives _3_RED.
    // The last argument selects an icon variant where one exists; plain colours and the star keep
    // their name with it.
    EXPECT_EQ(TumbrixUtils::pieceFrameName(3, 3, false), "_3_RED");
    EXPECT_EQ(TumbrixUtils::pieceFrameName(7, 9, true), "_9_VIOLET");
    EXPECT_EQ(TumbrixUtils::pieceFrameName(COLOR_DESTROY_PIECE_VALUE, 1, false), "COLOR_MIX");
    EXPECT_EQ(TumbrixUtils::pieceFrameName(ITEM_COLOR_DESTROY_FAKE_ID, 1, true), "COLOR_MIX_ICON2");
    EXPECT_EQ(TumbrixUtils::getPowerUpSpriteName(BOMB_PIECE_VALUE, true), "BOMB2");
    EXPECT_EQ(TumbrixUtils::getPowerUpSpriteName(STAR_PIECE_VALUE, true), "STAR");
    EXPECT_EQ(TumbrixUtils::getPowerUpSpriteName(FROZEN_PIECE_VALUE, false), "BONUS");
    // Values without a power-up image give an empty result, so a caller has to test it before use.
    EXPECT_FALSE(TumbrixUtils::getPowerUpSpriteName(102, false));
    EXPECT_FALSE(TumbrixUtils::getPowerUpSpriteName(4, false));
    EXPECT_EQ(TumbrixUtils::getPieceBlendColor(4), (engine::Color{1, 0.94, 0.01, 1}));
    EXPECT_EQ(TumbrixUtils::getPieceBlendColor(0), (engine::Color{0, 0, 0, 1}));
    // Without a game sheet an image is empty: it draws nothing.
    BoardRig rig;
    auto img = rig.utils->createPieceSprite(3, 2);
    EXPECT_EQ(img->frame(), nullptr);
    EXPECT_EQ(img->width(), 0);
}

TEST(Utils, ImagesComeFromTheGameSheetByFrameName) {
    BoardRig rig;
    engine::SheetFrame red{0, 0, 32, 32};
    engine::SheetFrame gold{32, 0, 30, 30};
    // The name table counts frames from 1: value 3 in skin 2 asks for _2_RED, which is frame 1 and
    // 32 wide, and the gold lock finds frame 2, 30 wide.
    auto sheet = engine::ImageSheet::fromFrames("images/game/game-assets.png", {red, gold}, 64, 32,
                                                {{"_2_RED", 1}, {"GOLD_BLOCKER", 2}});
    auto utils = TumbrixUtils::create(rig.eng(), rig.tvntimer, BoardLayout::forDevice({}), sheet);
    EXPECT_EQ(utils->createPieceSprite(3, 2)->width(), 32);
    EXPECT_EQ(utils->createLockSprite(3)->width(), 30);
    EXPECT_EQ(utils->createLockSprite(2)->frame(), nullptr);  // not in this sheet
    // Both the position and the group may be null. The piece still gets its sprite and the
    // standard scale.
    PiecePtr p = utils->createPiece(3, nullptr, nullptr, 2);
    EXPECT_EQ(p->sprite->xScale, PIECE_SCALE_X);
}

TEST(Layout, BoardShiftByDevice) {
    // At a ratio of 1.5 the board is not shifted. At 1.78 without the leading flag the shift
    // follows the third number: 50 at 1280, 40 at 520, 20 at 480 and 0 at 320.
    struct Case {
        BoardDevice device;
        double shift, hud;
    } cases[] = {
        {{true, 1.78, 1136, 320}, 30, -3}, {{true, 1.5, 960, 320}, 0, 0},   {{false, 1.78, 1280, 320}, 50, -25},
        {{false, 1.6, 800, 320}, 40, -13}, {{false, 1.5, 960, 320}, 0, 0},  {{false, 1.78, 520, 320}, 40, -13},
        {{false, 1.78, 480, 320}, 20, -5}, {{false, 1.78, 320, 320}, 0, 0},
    };
    for (const Case& c : cases) {
        const BoardLayout l = BoardLayout::forDevice(c.device);
        EXPECT_EQ(l.BOARD_SHIFT_X, c.shift) << c.device.screenWidth;
        EXPECT_EQ(l.BOARD_HUD_SHIFT_X, c.hud) << c.device.screenWidth;
        // The margin and the touch limit must move with the shift, or taps would land beside the
        // drawn columns. A shift of 30 gives a margin of -65 and a right limit of -65 - 13 + 312 =
        // 234.
        EXPECT_EQ(l.BOARD_LEFT_MARGIN, -95 + c.shift);
        EXPECT_EQ(l.BOARD_TOUCH_AREA_LIMIT_MAX_X, l.BOARD_LEFT_MARGIN - 13 + 312);
    }
    // A height of 480 places the start above the board and the target below it at the same
    // distance from zero, 266.
    const BoardLayout tall = BoardLayout::forDevice({false, 1.5, 0, 480});
    EXPECT_EQ(tall.NEW_PIECE_TOP_POS, -266);
    EXPECT_EQ(tall.PIECE_OFF_SCREEN_BOTTOM_TARGET_Y, 266);
    EXPECT_EQ(tall.BOARD_TOUCH_AREA_LIMIT_MAX_Y, 127);
}

}  // namespace
