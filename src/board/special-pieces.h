#pragma once
// SpecialPieces: what the board does when the player taps a special piece
// (a value above MAX_PIECES), the Virus' freezing and the feeder effects' art.
// Each effect destroys what it destroys and reports to the controller through
// the board engine's delegate. Delayed strikes are the board engine's own
// timers, so a reset of the board cancels them with every other transient
// thing an effect left behind.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/board-rules.h"
#include "board/tumbrix-engine.h"

namespace engine {
class DisplayObject;
class Group;
class Sprite;
}  // namespace engine

// The slow feeder's snow: one particle emitter kept between uses.
class FeederSnow {
public:
    virtual ~FeederSnow() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void remove() = 0;
};

// The effects and animations of the special pieces, and the two calls they
// make outside the board (their sounds go through the board engine's
// GameSound). The defaults do nothing (a board without art, as in tests);
// animations answered null get an empty stand-in.
class SpecialPieceEffects {
public:
    virtual ~SpecialPieceEffects() = default;

    virtual void createNukeEffect(double /*x*/, double /*y*/, engine::Group& /*group*/) {}
    // The snow at a point of the group, not yet started; null: none.
    virtual std::unique_ptr<FeederSnow> createSnowFlakeEffect(double /*x*/, double /*y*/, engine::Group& /*group*/) {
        return nullptr;
    }
    // Sprite animations, neither placed nor inserted nor started; null: none.
    virtual std::shared_ptr<engine::Sprite> createEffectLineFireAnim() { return nullptr; }
    virtual std::shared_ptr<engine::Sprite> createEffectBlowingAnim() { return nullptr; }
    virtual std::shared_ptr<engine::Sprite> createStopFeederEffectAnim() { return nullptr; }
    virtual std::shared_ptr<engine::Sprite> createStopFeederEffectEndAnim() { return nullptr; }

    // A collectible piece tapped: the power-up grid collects it.
    virtual void collectItem(int /*itemId*/, double /*x*/, double /*y*/) {}
    // The nuclear bomb shakes the game screen.
    virtual void shakeScreen() {}
};

class SpecialPieces {
public:
    // Hooks itself into the engine's rearranger arrivals and its reset.
    explicit SpecialPieces(BoardEngine& engine, std::shared_ptr<SpecialPieceEffects> effects = nullptr);
    ~SpecialPieces();
    SpecialPieces(const SpecialPieces&) = delete;
    SpecialPieces& operator=(const SpecialPieces&) = delete;

    void setEffects(std::shared_ptr<SpecialPieceEffects> effects);

    // The tap on a special piece.
    void activateSpecialPieceAtIndex(CellIndex index);

    void explodeBomb(CellIndex index);
    void explodeNuclearBomb(CellIndex index);
    void activateColorDestroyPiece(CellIndex index);
    void activateHorizontalDestroyPiece(CellIndex index);
    void activateVerticalDestroyPiece(CellIndex index);
    void activateSlowFeederPiece(CellIndex index);
    void activateStopFeederPiece(CellIndex index);
    void activateExtraLifePiece(CellIndex index, int lives);
    void activateBlowingPiece(CellIndex index, bool toTheLeft);
    void activateKeyPiece(CellIndex index, int keyLevel);
    void activateReverseFeederPiece(CellIndex index);
    void activateStarPiece(CellIndex index, int stars);
    void activateDefragmenterPiece(CellIndex index);
    void activateExtraTimePiece(CellIndex index, int seconds);
    void activateLightingBallPiece(CellIndex index);

    // The lightning ball's candidates: every frozen cell (rows 10 up, columns
    // 11 down), then the first cell of every group smaller than matchMin.
    std::vector<CellIndex> getNoGroupPieces() const;

    // The Virus: special pieces on the board and in the feeder freeze, and a
    // piece drops onto each column whose top colour matches its neighbour
    // below or to the right.
    void virusInfected();

    // The bomb sound (the level bonus sets bombs off too).
    void playBombSound() { engine_.sound().playMatch3BombExplodeSound(); }

    void finishedSlowFeederEffect();
    void removeSlowFeederEffect();
    void finishedStopFeederEffect();

    // What tests and the driver read.
    int pendingLineStrikes() const { return static_cast<int>(lines_.size()); }
    std::size_t stopAnimationCount() const { return stopAnims_.size(); }
    bool hasSnowEffect() const { return static_cast<bool>(snow_); }

private:
    struct LineStrike {
        int cellsToStrike = 0;
        int reportCount = 0;
        bool horizontal = true;
        PiecePos pos;
    };

    void explodeBombChain(CellIndex index, bool fromBlast, std::vector<CellIndex>& exploded);
    void activateLine(CellIndex index, bool horizontal);
    void strikeLineCell(CellIndex cell, const std::shared_ptr<LineStrike>& line,
                        const std::shared_ptr<engine::DisplayObject>& mark);
    void defragmentPieceMoved(const PiecePtr& piece);
    void onReset();
    void report(int count, std::optional<PiecePos> pos, bool longDelay);
    bool feederBlockedByStorm() const;

    TumbrixCell& cell(CellIndex i) { return engine_.cells()[i.row][i.col]; }
    const TumbrixCell& cell(CellIndex i) const { return engine_.board()[i.row][i.col]; }
    PiecePos posOf(CellIndex i) const;
    engine::Group* pieceGroup() const { return engine_.group(); }
    engine::Group* effectsGroup() const { return engine_.effectsGroup(); }
    std::shared_ptr<engine::DisplayObject> placeAnim(std::shared_ptr<engine::Sprite> anim, engine::Group* group,
                                                     double x, double y, double scale);

    BoardEngine& engine_;
    std::shared_ptr<SpecialPieceEffects> effects_;
    std::vector<std::shared_ptr<LineStrike>> lines_;
    std::vector<std::shared_ptr<engine::DisplayObject>> lineMarks_;
    std::vector<std::shared_ptr<engine::DisplayObject>> stopAnims_;
    std::unique_ptr<FeederSnow> snow_;
    bool defragmentDisplaced_ = false;
    // Its listeners on the board engine, removed when it goes.
    engine::Scope hooks_;
};
