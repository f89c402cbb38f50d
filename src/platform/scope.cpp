#include "platform/scope.h"

#include <algorithm>

namespace engine {

void Scope::add(std::function<bool()> alive, std::function<void()> end) {
    if (entries_.size() >= pruneAt_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive(); });
        pruneAt_ = std::max<std::size_t>(16, entries_.size() * 2);
    }
    entries_.push_back(Entry{std::move(alive), std::move(end)});
}

void Scope::cancelAll() {
    // Taken out first: an end may start or end other handles of this scope.
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->alive()) it->end();
}

std::size_t Scope::aliveCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive(); }));
}

}  // namespace engine
