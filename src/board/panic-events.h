#pragma once
// The controller's side of the Panic events: the roll after each counted row
// push, the one running event (at most one, counting a Block Storm that waits
// its 1500 ms to start), and the effects of each event on the board, the
// feeder and the game screen, applied through a PanicEventHost.

#include <memory>
#include <string_view>

#include "board/block-storm.h"
#include "board/panic-event.h"
#include "board/speed-demon.h"
#include "board/virus.h"
#include "platform/color.h"

// What the events act on; the game controller implements it.
class PanicEventHost {
public:
    virtual ~PanicEventHost() = default;
    virtual void lockBoard(bool locked) = 0;
    virtual void dropNewPieces(int count) = 0;
    virtual void virusInfected() = 0;
    virtual void enterSpeedDemonMode() = 0;
    virtual void exitSpeedDemonMode() = 0;
    virtual void changeBoardColor(const engine::Color& color) = 0;
    virtual void resetBoardColor() = 0;
    // The event ended (it always counts as survived).
    virtual void eventSurvived(PanicEventKind kind) = 0;
    // No tutorial, the board engine ready, the board not locked, no level
    // bonus, no level-up countdown and no overflow under way.
    virtual bool canStartBlockStorm() = 0;
    virtual std::shared_ptr<engine::Group> sceneGroup() = 0;
};

inline constexpr engine::Ms BLOCK_STORM_START_DELAY = 1500;

class PanicEvents : public PanicEventObserver {
public:
    PanicEvents(PanicEventServices services, PanicEventHost& host);
    ~PanicEvents() override;
    PanicEvents(const PanicEvents&) = delete;
    PanicEvents& operator=(const PanicEvents&) = delete;

    // After a counted row push in Panic mode at the given level: rolls when no
    // event runs or waits, then infects again when a Virus from an earlier
    // push is there.
    void rowPushed(int level);
    // Starts the event the roll chose (used by the roll; tests start one directly).
    void begin(PanicEventKind kind);
    // The delayed start of a Block Storm; refused unless the host allows it
    // and no other event runs.
    void startBlockStorm();
    // Ends every running event (with its exit animation when animated) and
    // forgets a Block Storm still waiting to start.
    void stopNPC(bool animated);
    // An event runs or a Block Storm waits to start.
    bool hasNPC() const;
    // The running event, or the waiting Block Storm; none otherwise.
    PanicEventKind current() const;
    bool isBlockStormPending() const { return static_cast<bool>(pendingStorm_); }
    bool isSpeedDemonRunning() const { return active_ == PanicEventKind::speedDemon; }
    bool isBlockStormRunning() const { return active_ == PanicEventKind::blockStorm; }
    bool isVirusRunning() const { return active_ == PanicEventKind::virus; }
    // The running event object, or null.
    PanicEvent* running();
    // The art every event draws its creature with from its next start.
    void setImageMakers(const PanicEventServices::ImageMaker& gameImage,
                        const PanicEventServices::StripMaker& stripSprite);

    // PanicEventObserver
    void blockStormStarted() override;
    void blockStormDone() override;
    void dropPiecesFromTop(int count) override;
    void speedDemonStarted() override;
    void speedDemonDone() override;
    void virusStarted() override;
    void virusDone() override;
    std::shared_ptr<engine::Group> sceneGroup() override { return host_.sceneGroup(); }

private:
    PanicEvent& eventOf(PanicEventKind kind);
    void ended(PanicEventKind kind);

    PanicEventServices services_;
    PanicEventHost& host_;
    SpeedDemon speedDemon_;
    BlockStorm blockStorm_;
    Virus virus_;
    PanicEventKind active_ = PanicEventKind::none;
    engine::TimerId pendingStorm_;
    // The running storm holds the board (from the end of its entry).
    bool stormHoldsLock_ = false;
};
