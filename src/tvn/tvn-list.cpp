// TVNList is a template; this unit checks that the header stands on its own
// and compiles the list for the element types the game uses most.
#include "tvn/tvn-list.h"

#include <memory>

template class TVNList<int>;
template class TVNList<std::shared_ptr<int>>;
