/*
 * Animates numeric properties of display objects over clock time. A tween is stored under a
 * sequence number, and a separate list keeps creation order, which sets the order of updates and
 * callbacks. Each update reads the start values once the delay has passed, then writes eased
 * values until the end. Callbacks may create or cancel tweens, so loops that run them hold
 * sequence numbers and look each tween up again.
 */
#include "platform/tweens.h"

#include <algorithm>

#include "platform/display-object.h"

namespace engine {

namespace {

// The order must match the field arrays in targets() and from(), which are indexed by these
// values.
enum Which { kX, kY, kXScale, kYScale, kAlpha, kRotation, kWidth, kHeight };

double read(const DisplayObject& o, int which) {
    switch (which) {
        case kX:
            return o.x;
        case kY:
            return o.y;
        case kXScale:
            return o.xScale;
        case kYScale:
            return o.yScale;
        case kAlpha:
            return o.alpha;
        case kRotation:
            return o.rotation;
        case kWidth:
            return o.width();
        case kHeight:
            return o.height();
    }
    return 0;
}

void write(DisplayObject& o, int which, double v) {
    switch (which) {
        case kX:
            o.x = v;
            break;
        case kY:
            o.y = v;
            break;
        case kXScale:
            o.xScale = v;
            break;
        case kYScale:
            o.yScale = v;
            break;
        case kAlpha:
            o.alpha = v;
            break;
        case kRotation:
            o.rotation = v;
            break;
        case kWidth:
            o.setWidth(v);
            break;
        case kHeight:
            o.setHeight(v);
            break;
    }
}

// The targets a tween sets, as (property, value) pairs.
std::vector<std::pair<int, double>> targets(const TweenParams& p) {
    std::vector<std::pair<int, double>> out;
    const std::optional<double>* fields[] = {&p.x,     &p.y,        &p.xScale, &p.yScale,
                                             &p.alpha, &p.rotation, &p.width,  &p.height};
    for (int i = 0; i < 8; ++i) {
        if (fields[i]->has_value()) out.emplace_back(i, **fields[i]);
    }
    return out;
}

}  // namespace

TweenId Tweens::to(const std::shared_ptr<DisplayObject>& target, TweenParams params) {
    if (!target || target->isRemoved()) return {};
    Tween t;
    t.seq = ++lastSeq_;
    t.target = target;
    t.createdFrame = clock_.frame();
    t.params = std::move(params);
    // A negative delay counts as none.
    t.startTime = clock_.now() + std::max<Ms>(0, t.params.delay);
    // The start value 0 is a placeholder; update() reads the real one when the tween starts, so
    // changes made during the delay are respected.
    for (auto [which, value] : targets(t.params)) t.props.push_back({which, 0, value});
    const std::uint64_t seq = t.seq;
    tweens_.emplace(seq, std::move(t));
    order_.push_back(seq);
    return TweenId{seq};
}

// Swaps the roles of given and current values. An object at x 50 with a given x of 0 jumps to 0 at
// once, then tweens back to 50. With a delay it waits at 0. Time, easing, tag and callbacks carry
// over unchanged.
TweenId Tweens::from(const std::shared_ptr<DisplayObject>& target, TweenParams params) {
    if (!target || target->isRemoved()) return {};
    TweenParams back = params;
    for (auto [which, value] : targets(params)) {
        // Must be read before the write below, or the tween would end where it starts.
        const double current = read(*target, which);
        write(*target, which, value);
        std::optional<double>* fields[] = {&back.x,     &back.y,        &back.xScale, &back.yScale,
                                           &back.alpha, &back.rotation, &back.width,  &back.height};
        *fields[which] = current;
    }
    return to(target, std::move(back));
}

bool Tweens::targetGone(const Tween& t) const {
    auto target = t.target.lock();
    return !target || target->isRemoved();
}

// Both containers must lose the number together. Finding it in the order list takes a linear scan.
void Tweens::erase(std::uint64_t seq) {
    tweens_.erase(seq);
    order_.erase(std::remove(order_.begin(), order_.end(), seq), order_.end());
}

template <typename Pred>
std::vector<std::uint64_t> Tweens::select(Pred pred) const {
    std::vector<std::uint64_t> out;
    for (std::uint64_t seq : order_) {
        auto it = tweens_.find(seq);
        if (it != tweens_.end() && pred(it->second)) out.push_back(seq);
    }
    return out;
}

void Tweens::cancelSeqs(const std::vector<std::uint64_t>& seqs) {
    for (std::uint64_t seq : seqs) {
        auto it = tweens_.find(seq);
        if (it == tweens_.end()) continue;  // an earlier onCancel cancelled it
        // Checked before the tween is erased: onCancel is not called for a target that has left
        // the display.
        const bool gone = targetGone(it->second);
        // Moved out first, since erase() destroys the tween. The callback then runs with the tween
        // already gone, so cancelling it again does nothing.
        std::function<void()> onCancel = std::move(it->second.params.onCancel);
        erase(seq);
        if (onCancel && !gone) onCancel();
    }
}

bool Tweens::cancel(TweenId id) {
    if (!tweens_.count(id.value)) return false;
    cancelSeqs({id.value});
    return true;
}

std::size_t Tweens::cancelTag(const std::string& tag) {
    auto seqs = select([&](const Tween& t) { return t.params.tag == tag; });
    cancelSeqs(seqs);
    // Counts the tweens selected, including one that an earlier onCancel in the same batch has
    // already cancelled.
    return seqs.size();
}

std::size_t Tweens::cancelTarget(const DisplayObject& target) {
    auto seqs = select([&](const Tween& t) {
        auto p = t.target.lock();
        // A destroyed target locks to null and so matches no object.
        return p.get() == &target;
    });
    cancelSeqs(seqs);
    return seqs.size();
}

void Tweens::cancelAll() { cancelSeqs(order_); }

bool Tweens::pause(TweenId id) {
    auto it = tweens_.find(id.value);
    // Pausing twice must not move pausedAt, or resume() would count part of the pause as running
    // time.
    if (it == tweens_.end() || it->second.paused) return false;
    it->second.paused = true;
    it->second.pausedAt = clock_.now();
    return true;
}

bool Tweens::resume(TweenId id) {
    auto it = tweens_.find(id.value);
    if (it == tweens_.end() || !it->second.paused) return false;
    Tween& t = it->second;
    t.paused = false;
    // The paused stretch does not count: shift the start by it.
    t.startTime += clock_.now() - t.pausedAt;
    return true;
}

void Tweens::pauseTag(const std::string& tag) {
    for (auto seq : select([&](const Tween& t) { return t.params.tag == tag; })) pause(TweenId{seq});
}

void Tweens::resumeTag(const std::string& tag) {
    for (auto seq : select([&](const Tween& t) { return t.params.tag == tag; })) resume(TweenId{seq});
}

void Tweens::pauseAll() {
    for (auto seq : std::vector<std::uint64_t>(order_)) pause(TweenId{seq});
}

void Tweens::resumeAll() {
    for (auto seq : std::vector<std::uint64_t>(order_)) resume(TweenId{seq});
}

bool Tweens::isAlive(TweenId id) const { return tweens_.count(id.value) != 0; }

bool Tweens::isPaused(TweenId id) const {
    auto it = tweens_.find(id.value);
    return it != tweens_.end() && it->second.paused;
}

void Tweens::update(Ms now) {
    const std::int64_t frame = clock_.frame();
    // Tweens added by callbacks are not in this copy, and the frame check below holds back those
    // made earlier in the same frame.
    const std::vector<std::uint64_t> snapshot = order_;
    for (std::uint64_t seq : snapshot) {
        auto it = tweens_.find(seq);
        if (it == tweens_.end()) continue;
        Tween& t = it->second;
        if (t.paused || t.createdFrame >= frame) continue;
        auto target = t.target.lock();
        if (!target || target->isRemoved()) {
            // Neither onCancel nor onComplete runs on this path.
            erase(seq);  // its target left the display: no callback into it
            continue;
        }
        if (now < t.startTime) continue;
        if (!t.started) {
            t.started = true;
            for (auto& p : t.props) p.from = read(*target, p.which);
            if (t.params.onStart) {
                // Runs from a copy, because a cancel from inside onStart would destroy the stored
                // function while it executes.
                auto onStart = t.params.onStart;
                onStart();
                it = tweens_.find(seq);  // onStart may cancel the tween
                if (it == tweens_.end() || target->isRemoved()) continue;
            }
        }
        Tween& u = it->second;
        // A zero or negative duration counts as finished, so such a tween jumps to its end on its
        // first active update.
        const double progress = u.params.time <= 0 ? 1.0 : (now - u.startTime) / u.params.time;
        const double k = ease(u.params.easing, std::clamp(progress, 0.0, 1.0));
        for (const auto& p : u.props) {
            // From 10 to 20 with k at 0.25 this writes 12.5. The last step writes the target value
            // itself, free of rounding.
            write(*target, p.which, progress >= 1 ? p.to : p.from + (p.to - p.from) * k);
        }
        if (progress >= 1) {
            // As with cancelling, the tween is erased before its callback runs, so onComplete sees
            // it as no longer alive and can start a new one.
            std::function<void()> onComplete = std::move(u.params.onComplete);
            erase(seq);
            if (onComplete) onComplete();
        }
    }
}

}  // namespace engine
