#include "board/panic-roll.h"

namespace {
// Passes when a draw is at most the level; at high levels the draw runs to
// one and a half times the level instead of to 100.
bool levelRoll(int level, bool high, const PanicDraw& draw) {
    const int top = high ? level + level / 2 : 100;
    return draw(1, top) <= level;
}

bool coin(const PanicDraw& draw) { return draw(1, 10) <= 5; }
}  // namespace

PanicEventKind rollPanicEvent(int level, const PanicDraw& draw) {
    const int r = draw(1, 3);
    if (level >= SPEED_DEMON_MIN_LEVEL && r == 1 && levelRoll(level, level >= 80, draw) && coin(draw))
        return PanicEventKind::speedDemon;
    if (level >= BLOCK_STORM_MIN_LEVEL && r == 2 && levelRoll(level, level >= 50, draw) && coin(draw))
        return PanicEventKind::blockStorm;
    if (level >= VIRUS_MIN_LEVEL && r == 3 && levelRoll(level, level >= 50, draw) && coin(draw))
        return PanicEventKind::virus;
    return PanicEventKind::none;
}

PanicEventKind rollPanicEvent(int level, engine::Random& random) {
    return rollPanicEvent(level, [&random](int from, int to) { return random.random(from, to); });
}
