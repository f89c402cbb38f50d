#pragma once
// HelpingLightning: the Panic mode's help. Once the player has not tapped
// for a while (the delay shortens with the level), a bolt strikes down from
// above the screen: through a whole column, or at a point and from there at
// a few of its neighbours. The struck pieces are destroyed a second later,
// without any score; the board is locked while hits are on their way.

#include "board/tumbrix-engine.h"
#include "platform/color.h"
#include "platform/scope.h"
#include "platform/timers.h"

class TVNTimer;
class TumbrixUtils;
namespace engine {
class Engine;
}

// What the lightning asks of the game around it; the game controller
// implements it.
class HelpingLightningHost {
public:
    virtual ~HelpingLightningHost() = default;
    // Only the Panic mode has the lightning.
    virtual bool isPanicMode() const = 0;
    virtual int level() const = 0;
    // Nothing else holds the board: no help page and no tutorial shown, the
    // board engine ready and unlocked, no level bonus, no level-up
    // countdown, no reverse of the feeder and no Panic event.
    virtual bool canStrike() const = 0;
    virtual void changeBoardColor(const engine::Color& color) = 0;
    virtual void resetBoardColor() = 0;
    // A strike is on its way: the board will hold pieces that can go again.
    virtual void strikeStarted() = 0;
    // The last counted hit has landed: gravity and the clean-board check,
    // with no award.
    virtual void piecesStruck() = 0;
};

struct HelpingLightningServices {
    engine::Engine& engine;
    // Its wait after the last tap runs on the game's pausable timers.
    TVNTimer& timers;
    GameSound& sound;
    // The board it strikes; the hits run on the board engine's own timers,
    // so a board reset cancels them.
    BoardEngine& board;
    TumbrixUtils& utils;
};

class HelpingLightning {
public:
    HelpingLightning(HelpingLightningServices services, HelpingLightningHost& host);
    HelpingLightning(const HelpingLightning&) = delete;
    HelpingLightning& operator=(const HelpingLightning&) = delete;

    // Cancels the wait for the next strike; with rearm, and in the Panic
    // mode, starts it again from now.
    void resetRandomDestroyPiece(bool rearm);
    // The strike, when the board allows it and more than two colours are in
    // its middle; otherwise only the wait starts again.
    void destroyRandomPieceOnBoard();
    int getDestroyRandomPieceInterval() const;
    // One hit landing; count is the strike's hits so far.
    void destroyCellByLighting(CellIndex cell, int count);
    // Forgets the hits still on their way (a board reset has cancelled them
    // together with the lock they held).
    void forgetPendingHits() { hitsLeft_ = 0; }

    bool isArmed() const;
    // Hits of the last strike (the count the last hit must reach).
    int counter() const { return counter_; }
    // Hits still on their way, each holding the board's lock.
    int hitsLeft() const { return hitsLeft_; }

private:
    void strikeColumn(CellIndex target);
    void strikePoint(CellIndex target, int extraStrikes);
    double fallHeight() const;

    HelpingLightningServices s_;
    HelpingLightningHost& host_;
    engine::TimerId randomDestroyTimer_;
    int counter_ = 0;
    int hitsLeft_ = 0;
    // The wait and the tint's end, cancelled when the lightning goes.
    engine::Scope scope_;
};
