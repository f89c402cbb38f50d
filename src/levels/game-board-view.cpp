#include "levels/game-board-view.h"

GameBoardView& noGameBoard() {
    static GameBoardView none;  // holds nothing: shared by every game safely
    return none;
}
