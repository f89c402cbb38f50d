#pragma once
// Scope: the timers, tweens and listeners an object starts, ended with it.
//
// The object keeps each handle it starts in its scope; when the scope goes
// (or cancelAll runs) every handle still alive is ended, the latest first, so
// nothing it started can call back into a freed object. Handles that ended on
// their own are dropped as the scope grows, so a long-lived object that starts
// many short timers keeps only the live ones.
//
// - keep(owner, id): any owner with cancel(id) and isAlive(id): the engine's
//   Timers and Tweens, and the game's pausable timer registry alike (its
//   timers stay registered, so the game's pause still holds them).
// - keep(list, id): a listener of a ListenerList, removed at the end.
// - keep(alive, end): anything else, by its two calls.
// - release(): forgets every handle without ending it (handles whose work is
//   done but whose owner must let them finish).
// The owners must outlive the scope, as they outlive the object.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/listener-list.h"

namespace engine {

class Scope {
public:
    Scope() = default;
    ~Scope() { cancelAll(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    template <typename Owner, typename Id>
    Id keep(Owner& owner, Id id) {
        if (id) add([&owner, id] { return owner.isAlive(id); }, [&owner, id] { owner.cancel(id); });
        return id;
    }

    template <typename Signature>
    ListenerId keep(ListenerList<Signature>& list, ListenerId id) {
        if (id) add([&list, id] { return list.contains(id); }, [&list, id] { list.remove(id); });
        return id;
    }

    void keep(std::function<bool()> alive, std::function<void()> end) { add(std::move(alive), std::move(end)); }

    // Ends every handle still alive, the latest first; the scope is empty after.
    void cancelAll();
    void release() { entries_.clear(); }

    // How many kept handles are still alive.
    std::size_t aliveCount() const;
    bool empty() const { return aliveCount() == 0; }

private:
    struct Entry {
        std::function<bool()> alive;
        std::function<void()> end;
    };
    void add(std::function<bool()> alive, std::function<void()> end);

    std::vector<Entry> entries_;
    std::size_t pruneAt_ = 16;
};

}  // namespace engine
