#include "platform/timers.h"

#include <vector>

namespace engine {

TimerId Timers::start(Ms delay, int iterations, Callback fn) {
    if (!fn) return {};
    Timer t;
    t.seq = ++lastSeq_;
    t.delay = delay > 0 ? delay : 0;
    t.due = clock_.now() + t.delay;
    t.iterations = iterations < 0 ? 1 : iterations;  // only 0 means endless
    t.fn = std::make_shared<Callback>(std::move(fn));
    queue_.insert({t.due, t.seq});
    const std::uint64_t seq = t.seq;
    timers_.emplace(seq, std::move(t));
    return TimerId{seq};
}

void Timers::unqueue(const Timer& t) {
    if (!t.paused) queue_.erase({t.due, t.seq});
}

bool Timers::cancel(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end()) return false;
    unqueue(it->second);
    timers_.erase(it);  // a callback running right now keeps its own copy of fn
    return true;
}

bool Timers::pause(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end() || it->second.paused) return false;
    Timer& t = it->second;
    unqueue(t);
    t.remainingWhenPaused = t.due - clock_.now();
    t.paused = true;
    return true;
}

bool Timers::resume(TimerId id) {
    auto it = timers_.find(id.value);
    if (it == timers_.end() || !it->second.paused) return false;
    Timer& t = it->second;
    t.paused = false;
    t.due = clock_.now() + t.remainingWhenPaused;
    queue_.insert({t.due, t.seq});
    return true;
}

bool Timers::isAlive(TimerId id) const { return timers_.count(id.value) != 0; }

bool Timers::isPaused(TimerId id) const {
    auto it = timers_.find(id.value);
    return it != timers_.end() && it->second.paused;
}

std::optional<Ms> Timers::remaining(TimerId id) const {
    auto it = timers_.find(id.value);
    if (it == timers_.end()) return std::nullopt;
    return it->second.paused ? it->second.remainingWhenPaused : it->second.due - clock_.now();
}

void Timers::fire(Ms now) {
    // Timers made from a callback in this pass have higher sequence numbers
    // than any taken here and wait for the next frame.
    std::vector<std::uint64_t> due;
    for (auto it = queue_.begin(); it != queue_.end() && it->first <= now; ++it) {
        due.push_back(it->second);
    }
    for (std::uint64_t seq : due) {
        auto it = timers_.find(seq);
        if (it == timers_.end()) continue;  // cancelled by an earlier callback
        Timer& t = it->second;
        if (t.paused || t.due > now) continue;  // paused or re-timed meanwhile
        ++t.count;
        TimerEvent event{TimerId{seq}, t.count, now, false};
        std::shared_ptr<Callback> fn = t.fn;
        queue_.erase({t.due, t.seq});
        if (t.iterations != 0 && t.count >= t.iterations) {
            event.last = true;
            timers_.erase(it);  // gone before its last run: cancel() from it is a no-op
        } else {
            t.due += t.delay;
            queue_.insert({t.due, t.seq});
        }
        (*fn)(event);
    }
}

void Timers::cancelAll() {
    timers_.clear();
    queue_.clear();
}

}  // namespace engine
