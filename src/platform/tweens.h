#pragma once
// Tweens (transitions) of display-object properties over time.
//
// - A tween starts `delay` ms after it is made and runs `time` ms; it is
//   advanced only in frames after the one it was made in, so a 0 ms tween
//   completes on the next frame.
// - Tweens advance, and those that end complete (onComplete), in the order
//   they were started.
// - A tween holds its target weakly: once the target is removed from the
//   display (or freed) the tween is dropped and never calls back.
// - pauseAll/resumeAll act on the tweens that exist at that moment; tweens
//   started later run. cancelAll cancels paused tweens too. Cancelling calls
//   onCancel.
// - Handles are weak: calls on a finished or cancelled tween are no-ops.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/easing.h"

namespace engine {

class DisplayObject;

struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

struct TweenParams {
    Ms time = 500;
    Ms delay = 0;
    Easing easing = Easing::linear;
    std::optional<double> x{}, y{}, xScale{}, yScale{}, alpha{}, rotation{}, width{}, height{};
    std::function<void()> onStart{};  // when the delay has passed
    std::function<void()> onComplete{};
    std::function<void()> onCancel{};
    std::string tag{};
};

class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Tweens the target's properties to the given values.
    TweenId to(const std::shared_ptr<DisplayObject>& target, TweenParams params);
    // Sets the properties to the given values at once and tweens them back to
    // where they were.
    TweenId from(const std::shared_ptr<DisplayObject>& target, TweenParams params);

    bool cancel(TweenId id);
    // Cancels every tween of that tag; the number cancelled.
    std::size_t cancelTag(const std::string& tag);
    std::size_t cancelTarget(const DisplayObject& target);
    void cancelAll();

    bool pause(TweenId id);
    bool resume(TweenId id);
    void pauseTag(const std::string& tag);
    void resumeTag(const std::string& tag);
    void pauseAll();
    void resumeAll();

    bool isAlive(TweenId id) const;
    bool isPaused(TweenId id) const;
    std::size_t size() const { return order_.size(); }

    // Advances every tween to `now` (the engine calls this once a frame).
    void update(Ms now);

private:
    struct Property {
        int which = 0;
        double from = 0;
        double to = 0;
    };
    struct Tween {
        std::uint64_t seq = 0;
        std::weak_ptr<DisplayObject> target;
        TweenParams params;
        std::int64_t createdFrame = 0;
        Ms startTime = 0;  // when the delay ends
        bool started = false;
        bool paused = false;
        Ms pausedAt = 0;
        std::vector<Property> props;
    };
    bool targetGone(const Tween& t) const;
    void erase(std::uint64_t seq);
    template <typename Pred>
    std::vector<std::uint64_t> select(Pred pred) const;
    void cancelSeqs(const std::vector<std::uint64_t>& seqs);

    const Clock& clock_;
    std::unordered_map<std::uint64_t, Tween> tweens_;
    std::vector<std::uint64_t> order_;  // live tweens in start order
    std::uint64_t lastSeq_ = 0;
};

}  // namespace engine
