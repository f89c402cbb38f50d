// The first game's coach marks on the game screen of the app with the real
// controller, the real power-up grid and the built art: each step, what it
// lets through and what it refuses, its dark boxes around the target, the
// end with `showedTutorial` saved, and the games that follow.
#include <fstream>

#include "art/sheet-library.h"
#include "board/game-context.h"
#include "board/tumbrix-utils.h"
#include "grid/tumbrix-constants.h"
#include "levels/item-catalogue.h"
#include "platform/rect.h"
#include "shell-fixture.h"
#include "shell/controller-session.h"
#include "shell/help-handler.h"
#include "shell/item-manager.h"

namespace {

using Values = std::vector<std::vector<int>>;

// A point the current step must refuse: nothing at all happens.
struct Refused {
    const char* what;
    std::function<void()> touch;
};

class TutorialFlow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();
        run();
    }
    // A run of the app over the same documents, in the menu.
    void run() {
        makeApp();
        controller = bindControllerSession();
        startToMenu();
    }

    TumbrixEngine& game() { return controller->game()->controller; }
    BoardEngine& board() { return game().boardEngine(); }
    Tutorial& tutorial() { return *controller->tutorial(); }
    ItemManager& grid() { return app->context().grid; }
    Holdings& holdings() { return app->context().holdings; }

    // Into a new classic game, until its board has filled.
    void play() {
        ASSERT_TRUE(app->press("play"));
        eng->advance(400);
        ASSERT_TRUE(app->press("tumbrix"));
        if (!dialogs().empty() && dialogs().back() == "newGameConfirmation") {
            ASSERT_TRUE(app->press("newGame"));
        }
        eng->advance(2200);
        ASSERT_TRUE(controller->exists());
        for (int i = 0; i < 600 && !board().isStateReady(); ++i) eng->step();
        ASSERT_TRUE(board().isStateReady());
    }

    // A press and, a frame later, its release at a centre-relative point.
    void touchAt(PiecePos at) {
        const double x = eng->content().centerX() + at.x;
        const double y = eng->content().centerY() + at.y;
        eng->touch().dispatch(engine::TouchPhase::began, x, y);
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::ended, x, y);
    }
    void touchCell(int row, int col) { touchAt(board().utils().getPiecePos(row, col)); }

    Values values() {
        Values v(BOARD_ROWS, std::vector<int>(BOARD_COLS));
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) v[r][c] = board().board()[r][c].value;
        return v;
    }

    // Each refused touch leaves the board, the score, the combo, its misses,
    // the feeder and the step as they were, and the step's overlay showing.
    void expectRefused(const std::vector<Refused>& cases) {
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.what);
            const int step = tutorial().currentStep();
            const Values before = values();
            const long long score = app->context().holdings.getMoney();
            const auto& combo = controller->game()->levels.comboTracker;
            const int misses = combo.misHitCount(), count = combo.getComboCount();
            const long long points = controller->game()->levels.scoreManager.getScore();
            const std::size_t fed = game().feeder().getNextPiecesList().length();
            c.touch();
            eng->advance(300);
            EXPECT_EQ(tutorial().currentStep(), step);
            EXPECT_NE(tutorial().overlay(), nullptr);
            EXPECT_EQ(values(), before);
            EXPECT_EQ(app->context().holdings.getMoney(), score);
            EXPECT_EQ(combo.misHitCount(), misses);
            EXPECT_EQ(combo.getComboCount(), count);
            EXPECT_EQ(controller->game()->levels.scoreManager.getScore(), points);
            EXPECT_EQ(game().feeder().getNextPiecesList().length(), fed);
        }
    }

    // The step's dark boxes cover the viewable area but its hole: a grid of
    // points is dark exactly where the step refuses a touch (steps 1, 2, 4),
    // and the overlay draws those boxes.
    void expectMasksAroundTheHole() {
        const int step = tutorial().currentStep();
        const std::vector<TutorialBox> boxes = tutorial().masks(step);
        const auto& content = eng->content();
        const double left = content.screenOriginX() - content.centerX();
        const double top = content.screenOriginY() - content.centerY();
        int dark = 0, open = 0;
        // Off the cell edges (cells are 26 wide around whole-unit centres).
        for (double x = left + 0.5; x < left + content.viewableWidth(); x += 7) {
            for (double y = top + 0.5; y < top + content.viewableHeight(); y += 7) {
                int covering = 0;
                for (const TutorialBox& b : boxes) covering += b.contains(x, y) ? 1 : 0;
                EXPECT_LE(covering, 1) << x << "," << y;
                const bool through = tutorial().isValidTouch(x, y);
                if (step != 3) {
                    EXPECT_NE(covering == 1, through) << x << "," << y;
                }
                (covering ? dark : open)++;
            }
        }
        EXPECT_GT(open, 0);
        EXPECT_GT(dark, open * 20);
        std::vector<TutorialBox> drawn;
        for (const auto& child : tutorial().overlay()->children())
            if (auto r = std::dynamic_pointer_cast<engine::Rect>(child))
                drawn.push_back({r->x, r->y, r->x + r->width(), r->y + r->height()});
        EXPECT_EQ(drawn, boxes);
    }

    // Advances until the tutorial shows another step (or a second passes).
    void untilStep(int step) {
        for (int i = 0; i < 60 && tutorial().currentStep() != step; ++i) eng->step();
        ASSERT_EQ(tutorial().currentStep(), step);
        ASSERT_NE(tutorial().overlay(), nullptr);
    }

    ControllerSession* controller = nullptr;
};

TEST_F(TutorialFlow, TheFirstGameIsCoachedStepByStepAndTheNextGameIsNot) {
    holdings().addItem(ITEM_SLOW_FEEDER_ID, 1);
    play();
    untilStep(1);
    EXPECT_TRUE(app->context().game.isTutorialShowing());
    EXPECT_EQ(holdings().getItemCount(ITEM_BOMB_ID), 1);  // granted for step 4
    EXPECT_EQ(game().feeder().getNextPiecesList().length(), 0u);
    expectMasksAroundTheHole();
    // The scripted board: a red square on rows 7 to 9 at the left, a blue L
    // on rows 9 and 10 in columns 6 and 7 beside a yellow piece.
    const int top = BOARD_ROWS - 4;
    EXPECT_EQ(board().board()[top][0].value, 3);
    EXPECT_EQ(board().board()[top + 2][7].value, 4);
    // The pause, the shop and the back key wait for the tutorial.
    app->press("pause");
    app->press("shop");
    EXPECT_TRUE(backKey());
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
    const std::vector<Refused> outsideTheBoard = {
        {"the combo counter",
         [&] {
             touchAt({-190 + app->context().layout.BOARD_HUD_SHIFT_X, -46});
         }},
        {"a lone piece", [&] { touchCell(BOARD_ROWS - 1, BOARD_COLS - 1); }},
        {"the bomb button", [&] { grid().press(ITEM_BOMB_ID); }},
        {"another power-up", [&] { grid().press(ITEM_SLOW_FEEDER_ID); }},
    };
    std::vector<Refused> stepOne = outsideTheBoard;
    stepOne.push_back({"the L", [&] { touchCell(top + 3, 6); }});
    expectRefused(stepOne);

    // Step 1: the square goes, then the L is shown.
    touchCell(top + 2, 2);
    untilStep(2);
    for (int r = top; r <= top + 2; ++r)
        for (int c = 0; c <= 2; ++c) EXPECT_EQ(board().board()[r][c].value, 0) << r << "," << c;
    expectMasksAroundTheHole();
    expectRefused(outsideTheBoard);

    // Step 2: the L goes (its yellow neighbour stays), then the combo counter.
    const int filled = board().getFilledCellsCount();
    touchCell(top + 3, 7);
    untilStep(3);
    EXPECT_EQ(board().getFilledCellsCount(), filled - 3);
    EXPECT_EQ(board().board()[top + 3][7].value, 4);  // the yellow piece fell into the L's corner
    expectMasksAroundTheHole();

    // Step 3: a touch anywhere, here on a lone piece, goes on without
    // touching the board.
    const Values before = values();
    const long long score = controller->game()->levels.scoreManager.getScore();
    touchCell(BOARD_ROWS - 1, BOARD_COLS - 1);
    EXPECT_EQ(tutorial().currentStep(), 4);
    eng->advance(300);
    EXPECT_EQ(values(), before);
    EXPECT_EQ(controller->game()->levels.scoreManager.getScore(), score);
    expectMasksAroundTheHole();

    // Step 4: only the bomb button; the board and the other buttons refuse.
    std::vector<Refused> stepFour = {
        {"a lone piece", [&] { touchCell(BOARD_ROWS - 1, BOARD_COLS - 1); }},
        {"another power-up", [&] { grid().press(ITEM_SLOW_FEEDER_ID); }},
        {"the combo counter",
         [&] {
             touchAt({-190 + app->context().layout.BOARD_HUD_SHIFT_X, -46});
         }},
    };
    expectRefused(stepFour);
    EXPECT_EQ(holdings().getItemCount(ITEM_SLOW_FEEDER_ID), 1);
    touchAt(grid().getBombIconPosForTutorial());
    EXPECT_FALSE(tutorial().isShowing());
    EXPECT_FALSE(app->context().game.isTutorialShowing());
    EXPECT_EQ(tutorial().overlay(), nullptr);
    EXPECT_EQ(holdings().getItemCount(ITEM_BOMB_ID), 0);
    const auto fed = game().feeder().getNextPiecesList().getLast();
    ASSERT_TRUE(fed.has_value());
    EXPECT_EQ((*fed)->value, BOMB_PIECE_VALUE);
    std::ifstream saved(dir / "state-data.lua");
    EXPECT_EQ(nlohmann::json::parse(saved, nullptr, false).value("showedTutorial", false), true);

    // The mode's first help follows; then the game plays on and a new game
    // in a later run starts on an ordinary board.
    EXPECT_EQ(app->helpHandler().state().value("page", ""), "gameModeContext");
    ASSERT_TRUE(app->press("close"));
    eng->advance(3000);
    EXPECT_GT(game().feeder().getNextPiecesList().length(), 1u);
    run();
    play();
    eng->advance(500);
    EXPECT_FALSE(game().isShowingTutorial());
    EXPECT_FALSE(tutorial().isShowing());
    EXPECT_EQ(tutorial().overlay(), nullptr);
}

TEST_F(TutorialFlow, AGameLeftBeforeTheEndShowsTheTutorialAgain) {
    holdings().addItem(ITEM_BOMB_ID, 2);
    play();
    untilStep(1);
    EXPECT_EQ(holdings().getItemCount(ITEM_BOMB_ID), 2);  // held: none given
    ASSERT_TRUE(app->press("tap-continue"));
    untilStep(2);
    // The window closes mid-tutorial: nothing marks it shown.
    app.reset();
    std::ifstream saved(dir / "state-data.lua");
    EXPECT_NE(nlohmann::json::parse(saved, nullptr, false).value("showedTutorial", false), true);
    run();
    play();
    untilStep(1);
    EXPECT_EQ(controller->tutorialTarget(), std::optional<PiecePos>(tutorial().target()));
}

TEST_F(TutorialFlow, TheCoachMarksLieInTheHudsGroupAndGoWithTheirGame) {
    play();
    untilStep(1);
    // The marks' layer lies in the hud's group, above the game screen.
    std::shared_ptr<engine::Group> layer = tutorial().overlay()->parentPtr();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentPtr(), app->context().hud.getGroup());
    controller->destroy();
    EXPECT_FALSE(tutorial().isShowing());
    EXPECT_EQ(tutorial().overlay(), nullptr);
    EXPECT_TRUE(layer->isRemoved());
}

}  // namespace
