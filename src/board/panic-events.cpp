/*
 * Keeps at most one Panic event going and turns its reports into calls on the host. A row push
 * rolls for an event; begin starts it at once or, for a Block Storm, sets a timer that leads to
 * startBlockStorm. The event then reports back through the observer methods, and ended frees the
 * place for the next roll. That place is taken while active_ names an event or pendingStorm_ holds
 * a timer.
 */
#include "board/panic-events.h"

#include "board/panic-roll.h"
#include "grid/tumbrix-constants.h"

PanicEvents::PanicEvents(PanicEventServices services, PanicEventHost& host)
    : services_(services), host_(host), speedDemon_(services), blockStorm_(services), virus_(services) {}

PanicEvents::~PanicEvents() {
    // The waiting timer's callback uses this object, so it must not outlive it.
    if (services_.timers) services_.timers->cancel(pendingStorm_);
}

void PanicEvents::setImageMakers(const PanicEventServices::ImageMaker& gameImage,
                                 const PanicEventServices::StripMaker& stripSprite) {
    services_.gameImage = gameImage;
    services_.stripSprite = stripSprite;
    // Each event received its own copy of the services, so changing services_ alone would not
    // reach them.
    for (PanicEvent* event : {static_cast<PanicEvent*>(&speedDemon_), static_cast<PanicEvent*>(&blockStorm_),
                              static_cast<PanicEvent*>(&virus_)})
        event->setImageMakers(gameImage, stripSprite);
}

void PanicEvents::rowPushed(int level) {
    // Read before the roll: a Virus begun by this very push infects through virusStarted, and
    // testing afterwards alone would infect twice.
    const bool virusBefore = isVirusRunning();
    if (!hasNPC() && services_.random) begin(rollPanicEvent(level, *services_.random));
    if (virusBefore && isVirusRunning()) host_.virusInfected();
}

void PanicEvents::begin(PanicEventKind kind) {
    if (kind == PanicEventKind::none || hasNPC()) return;
    if (kind == PanicEventKind::blockStorm) {
        if (!services_.timers) return;
        pendingStorm_ = services_.timers->startTimer(BLOCK_STORM_START_DELAY, [this]() {
            // Cleared first, because startBlockStorm refuses while a storm is pending and would
            // otherwise turn down its own timer.
            pendingStorm_ = {};
            startBlockStorm();
        });
        return;
    }
    // Set before init and start, so a report made during the entry already finds this event as the
    // active one.
    active_ = kind;
    PanicEvent& event = eventOf(kind);
    event.init(*this);
    event.start();
}

void PanicEvents::startBlockStorm() {
    // A refusal drops the storm without a retry; with nothing pending any more, a later row push
    // can roll again.
    if (active_ != PanicEventKind::none || pendingStorm_ || !host_.canStartBlockStorm()) return;
    active_ = PanicEventKind::blockStorm;
    blockStorm_.init(*this);
    blockStorm_.start();
}

// A waiting storm is dropped without a report to the host, as it had not begun. For a running
// event active_ stays set until its done report reaches ended, so hasNPC holds during an exit
// animation.
void PanicEvents::stopNPC(bool animated) {
    if (pendingStorm_) {
        if (services_.timers) services_.timers->cancel(pendingStorm_);
        pendingStorm_ = {};
    }
    if (PanicEvent* event = running()) event->stop(animated);
}

bool PanicEvents::hasNPC() const { return active_ != PanicEventKind::none || pendingStorm_; }

PanicEventKind PanicEvents::current() const {
    if (active_ != PanicEventKind::none) return active_;
    return pendingStorm_ ? PanicEventKind::blockStorm : PanicEventKind::none;
}

PanicEvent* PanicEvents::running() {
    if (active_ == PanicEventKind::none) return nullptr;
    return &eventOf(active_);
}

PanicEvent& PanicEvents::eventOf(PanicEventKind kind) {
    switch (kind) {
        case PanicEventKind::speedDemon:
            return speedDemon_;
        case PanicEventKind::blockStorm:
            return blockStorm_;
        // Stands for the Virus; begin and running both turn none away before calling here.
        default:
            return virus_;
    }
}

void PanicEvents::ended(PanicEventKind kind) {
    // Freed before the host is told, so hasNPC no longer counts this event inside eventSurvived.
    // The test leaves the place alone if another event holds it.
    if (active_ == kind) active_ = PanicEventKind::none;
    host_.eventSurvived(kind);
}

void PanicEvents::blockStormStarted() {
    host_.lockBoard(true);
    stormHoldsLock_ = true;
}

void PanicEvents::blockStormDone() {
    // A storm stopped during its entry never took the board: releasing a
    // hold it does not have would end another effect's hold early.
    if (stormHoldsLock_) host_.lockBoard(false);
    stormHoldsLock_ = false;
    ended(PanicEventKind::blockStorm);
}

void PanicEvents::dropPiecesFromTop(int count) { host_.dropNewPieces(count); }

void PanicEvents::speedDemonStarted() {
    host_.changeBoardColor(BRIGHT_RED_COLOR);
    host_.enterSpeedDemonMode();
}

void PanicEvents::speedDemonDone() {
    // The colour and the speed mode are undone before ended, so the host hears of the survival
    // with the board back to normal.
    host_.resetBoardColor();
    host_.exitSpeedDemonMode();
    ended(PanicEventKind::speedDemon);
}

void PanicEvents::virusStarted() {
    host_.changeBoardColor(LIME_GREEN_COLOR);
    // The first infection comes with the start; later ones come from rowPushed, one for each push
    // that finds the Virus already there.
    host_.virusInfected();
}

void PanicEvents::virusDone() {
    host_.resetBoardColor();
    ended(PanicEventKind::virus);
}
