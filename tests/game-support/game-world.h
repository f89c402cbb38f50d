#pragma once
// A whole game headless: the engine on its virtual clock, the controller and
// the level manager in a fresh GameContext, the game screen, dialogs and
// audio recorded, and a few ways to touch the board.

#include <optional>

#include "board/game-context.h"
#include "board/tumbrix-utils.h"
#include "game-support/recording-ports.h"
#include "levels/holdings.h"
#include "levels/player-records.h"
#include "platform/engine.h"
#include "tvn/timer.h"

// The recording screen with the game screen's timing of the clean-board effect.
class TimedRecordingView : public RecordingView {
public:
    explicit TimedRecordingView(TVNTimer& timers) : timers_(timers) {}
    ~TimedRecordingView() override { timers_.cancel(pending_); }
    void showCleanUpEffect(CleanUpObserver& o) override {
        RecordingView::showCleanUpEffect(o);
        pending_ = timers_.startTimer(GameContext::CLEAN_UP_EFFECT_TIME, [&o] { o.cleanUpEffectDone(); });
    }

private:
    TVNTimer& timers_;
    engine::TimerId pending_;
};

// Coach marks with a number of steps, each taken at a start.
class StepTutorial : public TutorialGuide {
public:
    int stepsLeft = 100;
    int step = 0;
    bool start() override {
        if (stepsLeft <= 0) return false;
        --stepsLeft;
        ++step;
        return true;
    }
    int currentStep() const override { return step; }
};

struct GameWorld {
    // The game saves into the store when one is given.
    explicit GameWorld(std::uint64_t seed = 7, SavedGameStore* store = nullptr)
        : engine(engine::EngineConfig{seed}),
          game{engine, timers,
               GameContextPorts{
                   .levels = LevelPorts{&holdings, &energy, nullptr, &sound, &effects, &dialogs, nullptr, &records},
                   .view = &view,
                   .tutorial = &tutorial,
                   .withBoardExtras = true,
                   .savedGames = store,
                   .gameLayer = gameLayer,
                   .effectsLayer = effectsLayer}} {
        engine.log().setSink([](std::string_view) {});
        engine.log().capture(true);
        records.state().showedTutorial = true;
        for (const char* mode : {"0", "1", "2"}) records.state().showedGameContextHelp[mode] = true;
    }

    engine::Engine engine;
    TVNTimer timers{engine.timers()};
    TimedRecordingView view{timers};
    RecordingDialogs dialogs;
    RecordingGameSound sound;
    RecordingEffects effects;
    StepTutorial tutorial;
    MemoryHoldings holdings;
    MemoryEnergy energy;
    PlayerRecords records;
    // The game screen's layers, which nothing draws here.
    std::shared_ptr<engine::Group> gameLayer = engine::Group::create();
    std::shared_ptr<engine::Group> effectsLayer = engine::Group::create();
    GameContext game;
    TumbrixEngine& c = game.controller;
    BoardEngine& board = game.controller.boardEngine();
    LevelManager& lm = game.levels.levelManager;

    void advance(engine::Ms ms) { engine.advance(ms); }

    // Advances frame by frame until the condition holds (at most `limit` ms).
    template <typename Condition>
    bool until(Condition done, engine::Ms limit) {
        const engine::Ms end = engine.now() + limit;
        while (!done()) {
            if (engine.now() >= end) return false;
            engine.step();
        }
        return true;
    }

    // Advances until the board engine is ready (at most `limit` ms).
    bool settle(engine::Ms limit = 5000) {
        for (engine::Ms t = 0; t < limit; t += engine::kFrameMs) {
            if (board.isStateReady() && board.isBoardReady(true)) return true;
            engine.step();
        }
        return false;
    }

    // The screen point of a cell.
    std::pair<double, double> cellPoint(int row, int col) {
        const PiecePos& p = board.utils().getPiecePos(row, col);
        return {p.x + engine.content().centerX(), p.y + engine.content().centerY()};
    }

    void press(double x, double y) {
        engine::TouchEvent e;
        e.phase = engine::TouchPhase::began;
        e.x = e.xStart = x;
        e.y = e.yStart = y;
        c.processTouch(e);
    }
    void tapCell(int row, int col) {
        const auto [x, y] = cellPoint(row, col);
        press(x, y);
    }
    // A move from (x0, y0) to (x1, y1), as the touch reports it.
    void move(double x0, double y0, double x1, double y1) {
        engine::TouchEvent e;
        e.phase = engine::TouchPhase::moved;
        e.xStart = x0;
        e.yStart = y0;
        e.x = x1;
        e.y = y1;
        c.processTouch(e);
    }

    // Sets the board's colours from rows of digits (top row first, '.' empty),
    // the last given row landing in row 10.
    void setBoard(const std::vector<std::string>& rows) {
        for (auto& row : board.cells())
            for (TumbrixCell& cell : row) cell.reset();
        const int first = BOARD_ROWS - static_cast<int>(rows.size());
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int col = 0; col < BOARD_COLS && col < static_cast<int>(rows[r].size()); ++col) {
                const char ch = rows[r][col];
                if (ch == '.') continue;
                const int row = first + r;
                const PiecePos& at = board.utils().getPiecePos(row, col);
                PiecePtr piece = board.utils().createPiece(ch - '0', &at, board.group());
                piece->index = CellIndex{row, col};
                board.cells()[row][col].take(piece);
            }
    }
};
