/*
 * Holds the interface's destructor, its one virtual function defined outside the header.
 */
#include "board/board-effects.h"

BoardEffects::~BoardEffects() = default;
