#pragma once
// TVNList: the game's ordered list (pieces, cell indexes, timer handles, item
// ids). Positions are 1-based, as every caller counts them; the elements sit
// at positions 1..length with no gaps. Values are compared with ==, which for
// shared pointers is identity, not equal contents.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "common/utils.h"

template <typename T>
class TVNList {
public:
    TVNList() = default;
    // A list of the given elements, appended in order.
    TVNList(std::initializer_list<T> init) : l_(init) {}

    std::size_t length() const { return l_.size(); }
    bool empty() const { return l_.empty(); }

    void add(T value) { l_.push_back(std::move(value)); }
    void push(T value) { add(std::move(value)); }

    // Removes and answers the last element; nothing when empty.
    std::optional<T> pop() {
        if (l_.empty()) return std::nullopt;
        T v = std::move(l_.back());
        l_.pop_back();
        return v;
    }
    // Removes and answers the first element; nothing when empty.
    std::optional<T> popFirst() {
        if (l_.empty()) return std::nullopt;
        T v = std::move(l_.front());
        l_.erase(l_.begin());
        return v;
    }
    std::optional<T> getLast() const {
        if (l_.empty()) return std::nullopt;
        return l_.back();
    }
    // The element at a 1-based position, or nothing.
    std::optional<T> objectAtIndex(std::size_t position) const {
        if (position < 1 || position > l_.size()) return std::nullopt;
        return l_[position - 1];
    }
    // Position of the first element equal to the value; 0 when absent.
    std::size_t indexOf(const T& value) const {
        for (std::size_t i = 0; i < l_.size(); ++i)
            if (l_[i] == value) return i + 1;
        return 0;
    }
    // Removes the first element equal to the value; an absent value changes nothing.
    void remove(const T& value) { removeObjectAtIndex(indexOf(value)); }
    // Removes the element at a 1-based position; outside 1..length nothing.
    void removeObjectAtIndex(std::size_t position) {
        if (position < 1 || position > l_.size()) return;
        l_.erase(l_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    }
    // Removes every element, last first (elements may own display objects).
    void clear() {
        while (!l_.empty()) l_.pop_back();
    }
    // Shuffles in place with the given generator (see utils::shuffleArray).
    template <typename Rng>
    void shuffle(Rng& rng) {
        utils::shuffleArray(l_, rng);
    }
    // Appends the elements of a plain array in order; nothing given: no change.
    void loadFromTable(const std::vector<T>* table) {
        if (!table) return;
        l_.insert(l_.end(), table->begin(), table->end());
    }
    void loadFromTable(const std::vector<T>& table) { loadFromTable(&table); }

    // Ordered iteration from position 1 upward. Copy the list (elements())
    // before changing it while walking.
    auto begin() const { return l_.begin(); }
    auto end() const { return l_.end(); }
    // The elements as a plain array (position i at index i - 1); the saved form.
    const std::vector<T>& elements() const { return l_; }

    // Calls fn(position, element) from position 1 upward on a snapshot, so
    // fn may change the list.
    template <typename Fn>
    void iterate(Fn&& fn) const {
        const std::vector<T> snapshot = l_;
        for (std::size_t i = 0; i < snapshot.size(); ++i) fn(i + 1, snapshot[i]);
    }

private:
    std::vector<T> l_;
};
