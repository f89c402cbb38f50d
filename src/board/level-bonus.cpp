/*
 * Runs the two board sequences at a level's end. The bonus fills the empty cells one by one with
 * bonus pieces, explodes them in the same order and then reports doneAwardBonus. Clearing drops
 * the pieces off the bottom of the screen and counts them out, reporting once the last is gone.
 * The waits between bonus steps run on the board engine's timers, and the delegate is told of each
 * stage if there is one.
 */
#include "board/level-bonus.h"

#include "board/special-pieces.h"
#include "board/tumbrix-utils.h"

LevelBonus::LevelBonus(BoardEngine& engine, SpecialPieces& specials) : engine_(engine), specials_(specials) {
    auto& outOfScreen = engine_.pieceMovedOutOfScreenListeners();
    hooks_.keep(outOfScreen, outOfScreen.add([this](const PiecePtr& piece) { pieceMovedOutOfScreen(piece); }));
}

LevelBonus::~LevelBonus() = default;

void LevelBonus::readyForLevelUp() {
    engine_.beginLevelBonus();
    specials_.finishedSlowFeederEffect();
    specials_.finishedStopFeederEffect();
    if (engine_.delegate()) engine_.delegate()->initLevelBonus();
    int k = 0;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (!engine_.board()[r][c].isEmpty()) continue;
            ++k;
            const CellIndex index{r, c};
            // Staggers the fills: the third empty cell gets its piece after three FILL_STEPs.
            engine_.startEngineTimer(FILL_STEP * k, [this, index] {
                TumbrixCell& cell = engine_.cells()[index.row][index.col];
                // Checked again because time has passed since the scan, and a cell that got a
                // piece meanwhile must not lose it.
                if (!cell.isEmpty() || cell.piece) return;
                const PiecePos& at = engine_.utils().getPiecePos(index.row, index.col);
                PiecePtr piece = engine_.utils().createPiece(BONUS_PIECE_VALUE, &at, engine_.group(), 1);
                piece->index = index;
                // The cell holds the bonus piece but keeps the value 0: it
                // still counts as empty for every test.
                cell.piece = piece;
            });
        }
    }
    // Counts from the last fill. On a full board k is 0 and only EXPLOSIONS_DELAY is waited.
    engine_.startEngineTimer(FILL_STEP * k + EXPLOSIONS_DELAY, [this] { startExplosions(); });
}

void LevelBonus::startExplosions() {
    if (engine_.delegate()) engine_.delegate()->prepareBonus();
    int k = 0;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            // Finds the filled cells by their value, which the fill left at 0.
            if (engine_.board()[r][c].value != 0) continue;
            ++k;
            const CellIndex index{r, c};
            engine_.startEngineTimer(1 + EXPLOSION_STEP * k, [this, index] { explode(index); });
        }
    }
    // Counts as classic when no test has been set.
    const bool classic = isClassic_ ? isClassic_() : true;
    engine_.startEngineTimer(1 + EXPLOSION_STEP * k + (classic ? CLASSIC_END_DELAY : OTHER_END_DELAY), [this] {
        // The bonus state ends before the delegate hears of it, so whatever it starts next does
        // not meet a board still in the bonus.
        engine_.endLevelBonus();
        if (engine_.delegate()) engine_.delegate()->doneAwardBonus();
    });
}

void LevelBonus::explode(CellIndex index) {
    TumbrixCell& cell = engine_.cells()[index.row][index.col];
    cell.destroy(engine_.group(), BONUS_PIECE_VALUE);
    if (engine_.delegate()) engine_.delegate()->awardBonus(index.row, index.col);
    // The bottom row has no cell below to look at.
    if (index.row >= BOARD_ROWS - 1) return;
    TumbrixCell& below = engine_.cells()[index.row + 1][index.col];
    // Only a bomb directly under an exploding cell goes off with it and earns its own award.
    if (!below.isBomb() && !below.isNuclearBomb()) return;
    specials_.playBombSound();
    below.destroy(engine_.group(), BOMB_PIECE_VALUE);
    if (engine_.delegate()) engine_.delegate()->awardBombBonus(index.row + 1, index.col);
}

void LevelBonus::clearBoard(bool animated) {
    // This path reports nothing from here; cleared() belongs to the animated one.
    if (!animated) {
        engine_.resetBoard(false);
        return;
    }
    engine_.beginClearing();
    engine::Ms delay = 20;
    for (int r = BOARD_ROWS - 1; r >= 0; --r) {
        for (int c = BOARD_COLS - 1; c >= 0; --c) {
            TumbrixCell& cell = engine_.cells()[r][c];
            if (!cell.piece) continue;
            // Lower rows take longer, and even columns differ from odd ones: row 10 gives 410 ms
            // in column 11 but 500 ms in column 10.
            const engine::Ms duration = 30.0 * r + (c % 2 == 0 ? 20.0 : 10.0) * c;
            // pieceMovedOutOfScreen finds the cell again through this index.
            cell.piece->index = {r, c};
            cell.piece->dropOutOfScreenBottom(engine_, duration, delay);
            engine_.clearingPieceSent();
            delay += 20;
        }
    }
    // With no piece sent, none will report its exit, so the end is announced here.
    if (engine_.clearBoardPiecesCount() == 0) cleared();
}

void LevelBonus::pieceMovedOutOfScreen(const PiecePtr& piece) {
    const CellIndex at = piece->index;
    // The cell is reset only while it still holds this very piece; otherwise just the piece is
    // deleted and the cell's present content stays.
    if (TumbrixUtils::isValidPieceIndex(at) && engine_.board()[at.row][at.col].piece == piece)
        engine_.cells()[at.row][at.col].reset();
    else
        TumbrixUtils::deletePiece(piece);
    if (engine_.clearingPieceGone()) cleared();
}

void LevelBonus::cleared() {
    if (!engine_.delegate()) return;
    // The level-up notice goes out before the board is reported clear.
    engine_.delegate()->notifyLevelUp();
    engine_.delegate()->boardCleared();
}
