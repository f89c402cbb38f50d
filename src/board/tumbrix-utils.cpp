/*
 * Turns the board layout and piece values into positions, frame names, images and pieces for the
 * rest of the game. The constructor fills the position tables once, and lookups and the hit test
 * then work from them and from the same margins. A piece value becomes a frame name first, then an
 * image from the sheet, then a piece that holds that image. The lightning bolt runs on its own
 * after the call returns: a frame listener redraws it and unregisters itself at the end.
 */
#include "board/tumbrix-utils.h"

#include <cmath>
#include <vector>

#include "common/vector2d.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/line.h"
#include "platform/sprite.h"
#include "tvn/timer.h"

namespace {

// Indexed by piece value minus one, so the order is part of the rule: value 1 is DEEP_BLUE and
// value 7 is VIOLET. Reordering the names would change the image of existing values.
constexpr std::string_view kColourNames[MAX_PIECES] = {"DEEP_BLUE",  "GREEN",  "RED",   "YELLOW",
                                                       "LIGHT_BLUE", "ORANGE", "VIOLET"};

// One row maps a piece value to its two frames. Where there is no separate collectible image, both
// fields hold the same name, so callers never need a fallback.
struct SpecialFrames {
    int value;
    std::string_view normal;
    std::string_view collectible;
};

// Searched from the top with the first match winning, so a value should appear once. Two values
// may share a frame, as the bonus and frozen pieces do.
constexpr SpecialFrames kSpecialFrames[] = {
    {BOMB_PIECE_VALUE, "BOMB", "BOMB2"},
    {COLOR_DESTROY_PIECE_VALUE, "COLOR_MIX", "COLOR_MIX_ICON2"},
    {CROSS_DESTROY_PIECE_VALUE, "X_EXPLOSION", "X_EXPLOSION2"},
    {SLOW_FEEDER_PIECE_VALUE, "SLOW_DOWN", "SLOW_DOWN2"},
    {STOP_FEEDER_PIECE_VALUE, "STOP", "STOP2"},
    {NUCLEAR_BOMB_PIECE_VALUE, "NUCLEAR_BOMB", "NUCLEAR_BOMB2"},
    {ONE_LIVE_PIECE_VALUE, "HEART_1", "HEART_1"},
    {TWO_LIVES_PIECE_VALUE, "HEART_2", "HEART_2"},
    {VERTICAL_DESTROY_PIECE_VALUE, "Y_EXPLOSION", "Y_EXPLOSION2"},
    {LEFT_BLOWING_PIECE_VALUE, "LEFT_BLOWING", "LEFT_BLOWING2"},
    {RIGHT_BLOWING_PIECE_VALUE, "RIGHT_BLOWING", "RIGHT_BLOWING2"},
    {BRONZE_KEY_PIECE_VALUE, "BRONZE_KEY", "BRONZE_KEY2"},
    {SILVER_KEY_PIECE_VALUE, "SILVER_KEY", "SILVER_KEY2"},
    {GOLD_KEY_PIECE_VALUE, "GOLD_KEY", "GOLD_KEY2"},
    {REVERSE_FEEDER_PIECE_VALUE, "BACK_WARD", "BACK_WARD2"},
    {BOARD_DEFRAGMENTER_PIECE_VALUE, "RE_ARRANGE", "RE_ARRANGE2"},
    {STAR_PIECE_VALUE, "STAR", "STAR"},
    {BAG_OF_STARS_PIECE_VALUE, "BAG", "BAG"},
    {CHEST_OF_STARS_PIECE_VALUE, "CHEST", "CHEST"},
    {EXTRA_TIME_PIECE_VALUE, "MORE_5_SECONDS", "MORE_5_SECONDS"},
    {LIGHTING_BALL_PIECE_VALUE, "LIGHTNING_BOMB", "LIGHTNING_BOMB2"},
    {EXTRA_TIME_2_PIECE_VALUE, "MORE_15_SECONDS", "MORE_15_SECONDS"},
    {EXTRA_TIME_3_PIECE_VALUE, "MORE_30_SECONDS", "MORE_30_SECONDS"},
    {RESET_TIME_PIECE_VALUE, "REFRESH_TIMER", "REFRESH_TIMER"},
    {BONUS_PIECE_VALUE, "BONUS", "BONUS"},
    {FROZEN_PIECE_VALUE, "BONUS", "BONUS"},
    {ITEM_COLOR_DESTROY_FAKE_ID, "COLOR_MIX_ICON", "COLOR_MIX_ICON2"},
};

// An empty sheet: every frame unknown, so images of it draw nothing.
std::shared_ptr<const engine::ImageSheet> emptySheet() { return engine::ImageSheet::fromFrames("", {}, 0, 0); }

constexpr std::uint64_t kLightningSalt = 0x11647u;

}  // namespace

std::shared_ptr<TumbrixUtils> TumbrixUtils::create(engine::Engine& engine, TVNTimer& tvntimer, BoardLayout layout,
                                                   std::shared_ptr<const engine::ImageSheet> gameSheet) {
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    // Ownership by a shared_ptr is required because createPiece and createLightning call
    // shared_from_this.
    return std::shared_ptr<TumbrixUtils>(new TumbrixUtils(engine, tvntimer, layout, std::move(gameSheet)));
}

TumbrixUtils::TumbrixUtils(engine::Engine& engine, TVNTimer& tvntimer, BoardLayout layout,
                           std::shared_ptr<const engine::ImageSheet> gameSheet)
    : engine_(engine),
      tvntimer_(tvntimer),
      layout_(layout),
      sheet_(gameSheet ? std::move(gameSheet) : emptySheet()),
      effects_(std::make_shared<BoardEffects>()),
      lightningRandom_(engine.privateRandom(kLightningSalt)) {
    setupBoardPosition();
}

// Null is replaced by a default BoardEffects, as in the constructor, because effects() and
// createAttentionEffect dereference the pointer without a test.
void TumbrixUtils::setEffects(std::shared_ptr<BoardEffects> effects) {
    effects_ = effects ? std::move(effects) : std::make_shared<BoardEffects>();
}

// Depends only on the layout and constants, so calling it again writes the same values. Both grids
// share the x of a column and differ only in where row 0 starts.
void TumbrixUtils::setupBoardPosition() {
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const double x = layout_.BOARD_LEFT_MARGIN + BOARD_CELL_WIDTH * c;
            piecePos_[r][c] = {x, BOARD_TOP_MARGIN + BOARD_CELL_HEIGHT * r};
            offScreenPos_[r][c] = {x, layout_.NEW_PIECE_TOP_POS - 286 + BOARD_CELL_HEIGHT * r};
        }
    }
    // Has to follow the loops, since it takes each column's x from row 0 of the finished table.
    for (int c = 0; c < BOARD_COLS; ++c) newRowPos_[c] = {piecePos_[0][c].x, NEW_ROW_Y};
}

const PiecePos& TumbrixUtils::getPiecePos(int row, int col) const { return piecePos_.at(row).at(col); }

const PiecePos& TumbrixUtils::getOffScreenPiecePos(int row, int col) const { return offScreenPos_.at(row).at(col); }

// The slot is bounds-checked by at(), which throws std::out_of_range outside 0 to BOARD_COLS - 1.
// The reference points into the table and lasts as long as this object.
const PiecePos& TumbrixUtils::getPiecePosOfNewRow(int slot) const { return newRowPos_.at(slot); }

std::optional<CellIndex> TumbrixUtils::getPieceIndex(double x, double y) const {
    // Measured from the board's top-left corner. A point left of or above it
    // would mirror onto a cell if the distance were taken without sign.
    const double dx = x - (layout_.BOARD_LEFT_MARGIN - 13);
    const double dy = y - (BOARD_TOP_MARGIN - 13);
    if (dx < 0 || dy < 0) return std::nullopt;
    // Each cell owns its left and top edges: a dx of exactly BOARD_CELL_WIDTH gives column 1. A dx
    // of BOARD_COLS widths gives column BOARD_COLS, which the validity test below rejects.
    const CellIndex index{static_cast<int>(std::floor(dy / BOARD_CELL_HEIGHT)),
                          static_cast<int>(std::floor(dx / BOARD_CELL_WIDTH))};
    if (!isValidPieceIndex(index)) return std::nullopt;
    return index;
}

bool TumbrixUtils::isValidPieceIndex(CellIndex index) {
    return index.row >= 0 && index.row < BOARD_ROWS && index.col >= 0 && index.col < BOARD_COLS;
}

bool TumbrixUtils::isFeederSwipe(double x0, double y0, double x, double y) const {
    const BoardLayout& l = layout_;
    // Only the current point has to lie in the box, edges included; a touch that began outside it
    // can still count.
    if (x < l.FEEDER_TOUCH_AREA_MIN_X || x > l.FEEDER_TOUCH_AREA_MAX_X || y < l.FEEDER_TOUCH_AREA_MIN_Y ||
        y > l.FEEDER_TOUCH_AREA_MAX_Y)
        return false;
    if (x == x0 && y == y0) return false;
    const double dx = std::fabs(x - x0);
    const double dy = std::fabs(y - y0);
    // A nearly level move is decided here by dx alone. For example, 35 across and 8 down is a
    // swipe, 20 across and 8 down is not, and 35 across and 12 down fails both tests as too
    // slanted.
    if (dy <= 10) return dx >= 30;
    if (dx <= 10) return dy >= 30;
    return false;
}

// Values outside 1 to 7, special pieces included, get opaque black.
engine::Color TumbrixUtils::getPieceBlendColor(int colour) {
    switch (colour) {
        case 1:
            return {0, 0, 1, 1};
        case 2:
            return {0.11, 1, 0, 1};
        case 3:
            return {1, 0, 0, 1};
        case 4:
            return {1, 0.94, 0.01, 1};
        case 5:
            return {0, 0.96, 1, 1};
        case 6:
            return {1, 0.41, 0, 1};
        case 7:
            return {0.95, 0, 1, 1};
        default:
            return {0, 0, 0, 1};
    }
}

// The returned view points at a string literal in the table, so it stays valid for the whole run.
std::optional<std::string_view> TumbrixUtils::getPowerUpSpriteName(int value, bool collectible) {
    for (const SpecialFrames& f : kSpecialFrames)
        if (f.value == value) return collectible ? f.collectible : f.normal;
    return std::nullopt;
}

std::string TumbrixUtils::pieceFrameName(int value, int skin, bool collectible) {
    // The range test also guards the array index. Value 1 with skin 2 gives "_2_DEEP_BLUE". Colour
    // pieces ignore the collectible flag, and special pieces ignore the skin.
    if (value >= 1 && value <= MAX_PIECES)
        return std::string("_").append(std::to_string(skin)).append("_").append(kColourNames[value - 1]);
    if (auto name = getPowerUpSpriteName(value, collectible)) return std::string(*name);
    return {};
}

std::shared_ptr<engine::Image> TumbrixUtils::createPieceSprite(int value, int skin, bool collectible) const {
    return engine::Image::fromSheet(sheet_, pieceFrameName(value, skin, collectible));
}

PiecePtr TumbrixUtils::createPiece(int value, const PiecePos* pos, engine::Group* parent, int skin, bool collectible) {
    auto piece = std::make_shared<TumbrixPiece>(shared_from_this(), value);
    piece->sprite = createPieceSprite(value, skin, collectible);
    piece->sprite->setScale(PIECE_SCALE_X, PIECE_SCALE_Y);
    if (pos) piece->sprite->setPosition(pos->x, pos->y);
    if (parent) parent->insert(piece->sprite);
    return piece;
}

void TumbrixUtils::deletePiece(const PiecePtr& piece) {
    if (piece) piece->remove();
}

std::shared_ptr<engine::DisplayObject> TumbrixUtils::createAttentionEffect() const {
    auto anim = effects_->createAttentionEffectAnim();
    if (!anim) return nullptr;
    // The listener is stored in the sprite itself, so a strong pointer here would form a cycle and
    // keep the sprite alive for good.
    std::weak_ptr<engine::Sprite> weak = anim;
    anim->addSpriteListener([weak](const engine::SpriteEvent& e) {
        if (e.phase != engine::SpritePhase::ended) return;
        if (auto s = weak.lock()) s->removeSelf();
    });
    anim->play();
    return anim;
}

std::shared_ptr<engine::Image> TumbrixUtils::createLockSprite(int level) const {
    const char* frame = level == 3 ? "GOLD_BLOCKER" : level == 2 ? "SILVER_BLOCKER" : "BRONZE_BLOCKER";
    return engine::Image::fromSheet(sheet_, frame);
}

std::shared_ptr<engine::Group> TumbrixUtils::createLightning(double x1, double y1, double x2, double y2,
                                                             engine::Group* parent) {
    auto bolt = engine::Group::create();
    if (parent) parent->insert(bolt);

    // Shared between this call and the listener, because the listener's id is known only after
    // registration and the callback needs it to unregister itself.
    struct State {
        int counter = 0;
        bool finished = false;
        engine::ListenerId listener;
    };
    auto state = std::make_shared<State>();
    auto self = shared_from_this();
    // The callback holds the bolt and this object strongly, so both outlive the caller's interest
    // until the listener is removed.
    state->listener = engine_.addFrameListener([self, state, bolt, x1, y1, x2, y2](const engine::FrameEvent& f) {
        if (state->finished) {
            bolt->removeAll();
            self->engine_.removeFrameListener(state->listener);
            return;
        }
        // The counter goes 1, 2, 3, 4 over the first four frames; the fifth finds 4, sets finished
        // and still draws. The sixth clears the lines and stops listening.
        if (state->counter > 3) {
            state->counter = 0;
            state->finished = true;  // this frame still draws
        } else {
            ++state->counter;
        }
        bolt->removeAll();

        engine::Random& rng = self->lightningRandom_;
        const auto seed = static_cast<std::uint64_t>(f.time);
        double grey[3];
        for (double& channel : grey) {
            // Reseeding before each draw gives all three channels the same number, which is what
            // makes the colour a grey. Without it the bolt would be tinted.
            rng.seed(seed);
            channel = rng.random(0, 255) / 255.0;
        }
        struct Segment {
            Vector2D a, b;
        };
        std::vector<Segment> segments{{{x1, y1}, {x2, y2}}};
        // Each pass splits every segment at a displaced midpoint, so one line becomes 2, then 4,
        // then 8. The shrinking limit keeps the later, shorter pieces from kinking as widely as
        // the first.
        for (int limit : {40, 20, 10}) {
            std::vector<Segment> next;
            next.reserve(segments.size() * 2);
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const Segment& s = segments[i];
                Vector2D mid((s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2);
                // A unit vector at right angles to the segment, so the random factor below is the
                // sideways shift in units. For a line from (0, 0) to (100, 0), the first midpoint
                // (50, 0) moves up or down by at most 40.
                Vector2D offset = Vector2D::Perpendicular(Vector2D::Normalize(Vector2D::Sub(s.b, s.a)));
                // The seed depends on the frame time and the segment's index, so the shape changes
                // as time moves on while segments within a pass get different seeds. Bolts drawn
                // in the same frame repeat the same draws.
                rng.seed(seed * (i + 1));
                offset.mult(rng.random(-limit, limit));
                mid = {mid.x + offset.x, mid.y + offset.y};
                // Both halves share the moved midpoint, which keeps the bolt unbroken, and the
                // outer ends stay exactly on the two given points.
                next.push_back({s.a, mid});
                next.push_back({mid, s.b});
            }
            segments = std::move(next);
        }
        for (const Segment& s : segments) {
            auto line = engine::Line::create(s.a.x, s.a.y, s.b.x, s.b.y);
            line->setStrokeColor(grey[0], grey[1], grey[2]);
            line->strokeWidth = 0.75;
            bolt->insert(line);
        }
    });
    return bolt;
}
