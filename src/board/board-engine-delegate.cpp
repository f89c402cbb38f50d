/*
 * Holds the delegate's destructor; its other functions are pure or inline.
 */
#include "board/board-engine-delegate.h"

BoardEngineDelegate::~BoardEngineDelegate() = default;
