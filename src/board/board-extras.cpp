/*
 * Fills the controller's extension points with calls into the special pieces, the level bonus and
 * the controller's own save, and empties them again on destruction, so no lambda outlives the
 * object it captures.
 */
#include "board/board-extras.h"

#include "board/tumbrix-touch-engine.h"

// specials_ has to be declared before bonus_, which is built on it.
BoardExtras::BoardExtras(TumbrixEngine& controller, std::shared_ptr<SpecialPieceEffects> effects)
    : controller_(controller),
      specials_(controller.boardEngine(), std::move(effects)),
      bonus_(controller.boardEngine(), specials_) {
    // Asked anew at each use, so a later change of mode is seen.
    bonus_.setClassicModeTest([&controller] { return !controller.isIn60sMode() && !controller.isInRelapseMode(); });
    BoardExtensions& ext = controller.extensions();
    ext.activateSpecialPieceAtIndex = [this](CellIndex index) { specials_.activateSpecialPieceAtIndex(index); };
    ext.readyForLevelUp = [this] { bonus_.readyForLevelUp(); };
    ext.clearBoard = [this](bool animated) { bonus_.clearBoard(animated); };
    ext.virusInfected = [this] { specials_.virusInfected(); };
    ext.finishedSlowFeederEffect = [this] { specials_.finishedSlowFeederEffect(); };
    ext.finishedStopFeederEffect = [this] { specials_.finishedStopFeederEffect(); };
    ext.removeSlowFeederEffect = [this] { specials_.removeSlowFeederEffect(); };
    ext.saveGame = [&controller] { controller.saveGame(); };
}

BoardExtras::~BoardExtras() { controller_.extensions() = BoardExtensions{}; }
