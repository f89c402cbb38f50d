#pragma once
// The roll of the Panic events after a counted row push: which event, if any,
// starts at level L. Draws are asked of `draw(from, to)` (a whole number from
// `from` to `to`), and only as far as the tests get, so a test can enumerate
// every outcome.

#include <functional>

#include "board/panic-event.h"
#include "platform/random.h"

using PanicDraw = std::function<int(int from, int to)>;

inline constexpr int SPEED_DEMON_MIN_LEVEL = 15;
inline constexpr int BLOCK_STORM_MIN_LEVEL = 25;
inline constexpr int VIRUS_MIN_LEVEL = 40;

PanicEventKind rollPanicEvent(int level, const PanicDraw& draw);
PanicEventKind rollPanicEvent(int level, engine::Random& random);
