#pragma once
// BoardEngineDelegate: what the board engine (and the feeder, through the
// engine) asks of and reports to the game controller: the level flow, and
// what only the running game knows (the power-up grid's collectibles, the
// level's life flag). What follows from the mode and the level alone comes
// down in the engine's LevelRules instead. The board engine goes on by
// itself after each call.

#include <optional>

#include "board/board-rules.h"

class PieceFeeder;

class BoardEngineDelegate {
public:
    virtual ~BoardEngineDelegate();

    // The feeder the engine pushes rows from.
    virtual PieceFeeder* pieceFeeder() = 0;

    // The level flow.
    virtual void boardFilled() = 0;
    // retry: the engine could not run gravity now (push or column closing)
    // and wants it on the next frame; else at once.
    virtual void dropPieces(bool retry) = 0;
    // True while a gravity pass is requested and not yet started.
    virtual bool isWaitingForDropPieces() const = 0;
    virtual void willPushNewRow() = 0;
    virtual void isPushingNewRow(bool row1Occupied, bool row2Occupied) = 0;
    virtual bool isDelayForLevelUp() = 0;
    virtual void rowPushed() = 0;
    virtual void prepareGameOver() = 0;
    virtual void readyForGameOver() = 0;
    virtual void continueTutorial() = 0;
    // The board's lock changed: pause (true) or resume the feeder and level clock.
    virtual void lockBoard(bool locked) = 0;
    virtual void piecesDestroyed(int count, std::optional<PiecePos> position, bool playDropSound, bool noAward,
                                 bool longDelay) = 0;
    virtual void notifyProgress(bool fromFeeder) = 0;
    // A Block Storm is running.
    virtual bool isBlockStormRunning() const = 0;

    // The feeder's new pieces, from the running game (which kinds the level
    // allows and their chances are in its LevelRules): a collectible
    // power-up or star of the power-up grid, each taken when the level's
    // special-piece chance comes up (drawn at each ask); the level's life
    // flag, cleared by lifePieceAppeared.
    virtual std::optional<int> getCollectiblePieceId() = 0;
    virtual std::optional<int> getCollectibleStarPieceId() = 0;
    virtual bool isLifePieceAvailable() const = 0;
    virtual void lifePieceAppeared() = 0;

    // Special pieces, the level bonus and the clearing report here; the
    // defaults do nothing.
    virtual void lifePieceActivated(int /*count*/, PiecePos /*position*/) {}
    virtual void moneyPieceActivated(int /*stars*/, PiecePos /*position*/) {}
    virtual void extraTimeActivated(int /*seconds*/) {}
    virtual void initLevelBonus() {}
    virtual void prepareBonus() {}
    virtual void awardBonus(int /*row*/, int /*col*/) {}
    virtual void awardBombBonus(int /*row*/, int /*col*/) {}
    virtual void doneAwardBonus() {}
    virtual void notifyLevelUp() {}
    virtual void boardCleared() {}
};
