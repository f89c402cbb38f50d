#include "platform/window-loop.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/sdl-window.h"
#include "platform/window-renderer.h"

namespace engine {

namespace {

// At most this many frames to catch up in one go; a longer stall (a debugger,
// a slow disk) is let go rather than run at full speed.
constexpr int kMaxCatchUpFrames = 4;
// Still frames after which the loop sleeps longer, and for how many frames
// at a time: fewer than the catch-up allows, so a late wake-up is still run
// in full. A screen that changes only now and then (a slow sprite, a
// countdown's seconds) rests too, after a few changes each at least
// kCalmGap frames after the one before: shown up to two frames late, such
// a change does not show it; anything faster brings back every frame.
constexpr int kStillFramesBeforeResting = 30;
constexpr int kRestingStride = 3;
constexpr int kCalmGap = kRestingStride + 1;
constexpr int kCalmChangesBeforeResting = 3;

std::string keyName(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

WindowLoop::WindowLoop(Engine& engine, SdlWindow& window, WindowRenderer& renderer, std::function<Ms()> realTime)
    : engine_(engine), window_(window), renderer_(renderer), realTime_(std::move(realTime)) {
    if (!realTime_) realTime_ = [] { return static_cast<Ms>(SDL_GetTicks64()); };
    start_ = realTime_() - engine_.now();
}

Ms WindowLoop::runningTime() const {
    const Ms now = realTime_();
    const Ms suspended = suspendedTotal_ + (engine_.app().isSuspended() ? now - suspendedSince_ : 0);
    return now - start_ - suspended;
}

void WindowLoop::end() {
    if (ended_) return;
    if (pressed_) engine_.touch().cancelAll();
    pressed_ = false;
    engine_.app().close();
    ended_ = true;
}

void WindowLoop::handle(const SDL_Event& event) {
    if (ended_) return;
    heard_ = true;
    const bool wasSuspended = engine_.app().isSuspended();
    switch (event.type) {
        case SDL_QUIT:
            end();
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                engine_.app().suspend();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                engine_.app().resume();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                renderer_.exposed();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed_) {
                engine_.touch().cancelAll();
                pressed_ = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event.key.repeat) {
                engine_.app().key(
                    {keyName(event.key.keysym.sym), event.type == SDL_KEYDOWN ? KeyPhase::down : KeyPhase::up});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            const bool motion = event.type == SDL_MOUSEMOTION;
            if (!motion && event.button.button != SDL_BUTTON_LEFT) break;
            if (motion && !pressed_) break;
            if (engine_.app().isSuspended()) break;
            const double wx = motion ? event.motion.x : event.button.x;
            const double wy = motion ? event.motion.y : event.button.y;
            const Letterbox box = window_.mouseLetterbox();
            const ContentArea& content = engine_.content();
            const double x = content.toContentX(box.toScreenX(wx));
            const double y = content.toContentY(box.toScreenY(wy));
            TouchPhase phase = TouchPhase::moved;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (pressed_) break;
                phase = TouchPhase::began;
                pressed_ = true;
            } else if (event.type == SDL_MOUSEBUTTONUP) {
                if (!pressed_) break;
                phase = TouchPhase::ended;
                pressed_ = false;
            }
            engine_.touch().dispatch(phase, x, y);
            break;
        }
        default:
            break;
    }
    // The clock stands still while suspended.
    const bool suspended = engine_.app().isSuspended();
    if (suspended && !wasSuspended) suspendedSince_ = realTime_();
    if (!suspended && wasSuspended) suspendedTotal_ += realTime_() - suspendedSince_;
}

bool WindowLoop::tick() {
    SDL_Event event;
    while (!ended_ && SDL_PollEvent(&event)) handle(event);
    if (!ended_ && engine_.app().exitRequested()) end();
    if (ended_ || engine_.app().isSuspended()) return !ended_;

    const Ms behind = runningTime() - engine_.now();
    int due = static_cast<int>(std::floor(behind / kFrameMs + 1e-9));
    if (due > kMaxCatchUpFrames) {
        start_ += (due - kMaxCatchUpFrames) * kFrameMs;  // let the stall go
        due = kMaxCatchUpFrames;
    }
    for (int i = 0; i < due && !ended_; ++i) {
        renderer_.setDrawing(i == due - 1);
        engine_.step();
        if (engine_.app().exitRequested()) end();
    }
    renderer_.setDrawing(true);
    const std::uint64_t presents = window_.presentCount();
    if (heard_) {
        stillFrames_ = 0;
        calmChanges_ = 0;
    } else if (presents != presents_) {
        calmChanges_ = stillFrames_ + due >= kCalmGap ? calmChanges_ + 1 : 0;
        stillFrames_ = 0;
    } else {
        stillFrames_ += std::max(due, 0);
    }
    presents_ = presents;
    heard_ = false;
    return !ended_;
}

WindowLoop::Wait WindowLoop::nextWait() const {
    const bool resting = stillFrames_ >= kStillFramesBeforeResting || calmChanges_ >= kCalmChangesBeforeResting;
    const Ms until = engine_.now() + (resting ? kRestingStride : 1) * kFrameMs - runningTime();
    return {std::max<Ms>(0, until), resting};
}

void WindowLoop::run() {
    // The first frame at once, not a frame's time later.
    renderer_.renderFrame();
    while (tick()) {
        if (engine_.app().isSuspended()) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Sleep to the next frame's time, rounded up to the whole
        // millisecond: rounded down, the loop would spin out the last
        // fraction polling, the dearest part of an idle frame.
        const Wait wait = nextWait();
        if (wait.ms <= 0) continue;
        const auto ms = static_cast<std::uint32_t>(std::ceil(wait.ms));
        if (wait.untilEvent) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
        } else {
            SDL_Delay(ms);
        }
    }
}

}  // namespace engine
