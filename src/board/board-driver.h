#pragma once
// The board's part of the headless driver: the commands `tap-cell ROW COL`
// and `swipe-feeder`, which touch the screen where a player would, and the
// state fields `board`, `feeder`, `engineState` and `locked`.
//
// The board and the feeder live only as long as a game screen; the source is
// asked at each use and answers null pointers when there is none.

#include <functional>

namespace engine {
class DriverRegistry;
class Engine;
}  // namespace engine
class BoardEngine;
class PieceFeeder;

struct BoardDriverTarget {
    BoardEngine* board = nullptr;
    PieceFeeder* feeder = nullptr;
};
using BoardDriverSource = std::function<BoardDriverTarget()>;

// Frames a swipe over the feeder lasts, and the slots it runs between.
inline constexpr int BOARD_DRIVER_SWIPE_FRAMES = 12;
inline constexpr int BOARD_DRIVER_SWIPE_FROM_SLOT = 2;
inline constexpr int BOARD_DRIVER_SWIPE_TO_SLOT = 9;

void registerBoardDriver(engine::DriverRegistry& registry, engine::Engine& engine, BoardDriverSource source);
