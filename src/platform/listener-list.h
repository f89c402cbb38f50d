#pragma once
// A list of callbacks that may change while it is being walked: a listener
// may add or remove listeners (itself included) during a dispatch. Removed
// listeners are not called again, even later in the same dispatch; added ones
// are called from the next dispatch on.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

template <typename Signature>
class ListenerList;

template <typename R, typename... Args>
class ListenerList<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    ListenerId add(Function fn) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->fn = std::move(fn);
        entries_.push_back(entry);
        return ListenerId{entry->id};
    }

    bool remove(ListenerId id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id.value; });
        if (it == entries_.end()) return false;
        (*it)->removed = true;
        entries_.erase(it);
        return true;
    }

    void clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    bool contains(ListenerId id) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id.value; });
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Calls every listener in the order added.
    template <typename... A>
    void dispatch(A&&... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->removed) e->fn(args...);
        }
    }

    // For bool listeners: calls them in order until one answers true.
    template <typename... A>
    bool dispatchUntilHandled(A&&... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->removed && e->fn(args...)) return true;
        }
        return false;
    }

private:
    struct Entry {
        std::uint64_t id = 0;
        bool removed = false;
        Function fn;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
};

}  // namespace engine
