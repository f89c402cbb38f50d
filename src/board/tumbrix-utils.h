#pragma once
// TumbrixUtils: the board's geometry (cell and feeder-slot positions, the hit
// test), the piece and piece-image factory, the special pieces' frame names,
// the colour tints and the lightning bolt. One instance serves the board
// engine, the feeder, the game screen and the power-up grid of one game
// screen; pieces keep it alive while they exist.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "board/board-effects.h"
#include "board/board-rules.h"
#include "board/tumbrix-piece.h"
#include "grid/tumbrix-constants.h"
#include "platform/color.h"
#include "platform/image-sheet.h"
#include "platform/random.h"

namespace engine {
class Engine;
class Group;
class Image;
}  // namespace engine
class TVNTimer;

class TumbrixUtils : public std::enable_shared_from_this<TumbrixUtils> {
public:
    // A null game sheet draws nothing (every piece image is empty). The
    // lightning draws from a generator of its own, seeded from the engine's
    // seed, so it never moves the game's shared sequence.
    static std::shared_ptr<TumbrixUtils> create(engine::Engine& engine, TVNTimer& tvntimer, BoardLayout layout,
                                                std::shared_ptr<const engine::ImageSheet> gameSheet);

    // Fills the position tables (the board engine's init calls it).
    void setupBoardPosition();
    const PiecePos& getPiecePos(int row, int col) const;
    const PiecePos& getOffScreenPiecePos(int row, int col) const;
    const PiecePos& getPiecePosOfNewRow(int slot) const;
    // The cell under a centre-relative point; nothing for a point off the
    // board (left, above, right or below its cells).
    std::optional<CellIndex> getPieceIndex(double x, double y) const;
    static bool isValidPieceIndex(CellIndex index);
    // Whether a touch that began at (x0, y0) and is now at (x, y), both
    // centre-relative, is a swipe over the feeder: the current point lies in
    // the feeder's box and has moved at least 30 units along one axis with at
    // most 10 along the other.
    bool isFeederSwipe(double x0, double y0, double x, double y) const;

    static engine::Color getPieceBlendColor(int colour);
    // The frame of a special or bonus piece; nothing for other values.
    static std::optional<std::string_view> getPowerUpSpriteName(int value, bool collectible);
    // The frame of any piece value and skin; empty when there is none.
    static std::string pieceFrameName(int value, int skin, bool collectible);

    // A new game-sheet image of the piece, neither placed nor inserted.
    std::shared_ptr<engine::Image> createPieceSprite(int value, int skin = 1, bool collectible = false) const;
    // A new piece with its image at scale 0.75, placed and inserted when given.
    PiecePtr createPiece(int value, const PiecePos* pos, engine::Group* parent, int skin = 1, bool collectible = false);
    // Stops the piece and takes it off the display; null or twice: harmless.
    static void deletePiece(const PiecePtr& piece);
    // A started attention animation that removes itself at its end; null when
    // the effects have none. The caller places and inserts it.
    std::shared_ptr<engine::DisplayObject> createAttentionEffect() const;
    // The lock overlay image of a level (3 gold, 2 silver, else bronze).
    std::shared_ptr<engine::Image> createLockSprite(int level) const;
    // The lightning bolt from the first point to the second, redrawn on five
    // frames and removed on the sixth.
    std::shared_ptr<engine::Group> createLightning(double x1, double y1, double x2, double y2, engine::Group* parent);

    const BoardLayout& layout() const { return layout_; }
    engine::Engine& engine() const { return engine_; }
    TVNTimer& tvntimer() const { return tvntimer_; }
    BoardEffects& effects() const { return *effects_; }
    void setEffects(std::shared_ptr<BoardEffects> effects);
    engine::Random& lightningRandom() { return lightningRandom_; }

private:
    TumbrixUtils(engine::Engine& engine, TVNTimer& tvntimer, BoardLayout layout,
                 std::shared_ptr<const engine::ImageSheet> gameSheet);

    engine::Engine& engine_;
    TVNTimer& tvntimer_;
    BoardLayout layout_;
    std::shared_ptr<const engine::ImageSheet> sheet_;
    std::shared_ptr<BoardEffects> effects_;
    engine::Random lightningRandom_;
    BoardGrid<PiecePos> piecePos_{};
    BoardGrid<PiecePos> offScreenPos_{};
    std::array<PiecePos, BOARD_COLS> newRowPos_{};
};
