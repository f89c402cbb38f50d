#pragma once
// The window's frame loop: SDL events into the engine, and frames at 60 per
// second following real time in whole frame steps.
//
//   - the left mouse button is the touch, in content coordinates (through
//     the window's letterbox and the content scaling);
//   - Escape is the back key; other keys go by their name ("9", "a");
//   - minimising suspends, restoring resumes; time spent suspended does not
//     reach the game clock;
//   - an uncovered window shows its pixels again;
//   - closing the window suspends and then exits (so a running game is
//     saved), as does the game's own request to exit;
//   - a still screen wakes the loop less often: after half a second of
//     frames that showed nothing and no event, or a few changes each some
//     frames apart (a slow sprite, a clock's seconds), it sleeps three
//     frames at a time (an event or a faster change ends that) and runs the
//     frames it slept through on waking, so the clock still sees every frame.

#include <cstdint>
#include <functional>

#include "platform/clock.h"

union SDL_Event;

namespace engine {

class Engine;
class SdlWindow;
class WindowRenderer;

class WindowLoop {
public:
    // `realTime`: milliseconds of a steady clock (SDL's ticks by default).
    WindowLoop(Engine& engine, SdlWindow& window, WindowRenderer& renderer, std::function<Ms()> realTime = {});

    // Draws the first frame at once, then runs until the app ends.
    void run();
    // Handles the waiting events, then runs the frames real time asks for
    // (none while suspended). False once the app has ended.
    bool tick();
    // One SDL event (run and tick call it for every event).
    void handle(const SDL_Event& event);

    bool ended() const { return ended_; }

    // How long run() sleeps before its next tick, and whether an event ends
    // that sleep early.
    struct Wait {
        Ms ms = 0;
        bool untilEvent = false;
    };
    Wait nextWait() const;

private:
    void end();
    // Milliseconds of running (not suspended) real time.
    Ms runningTime() const;

    Engine& engine_;
    SdlWindow& window_;
    WindowRenderer& renderer_;
    std::function<Ms()> realTime_;
    Ms start_ = 0;
    Ms suspendedSince_ = 0;
    Ms suspendedTotal_ = 0;
    bool pressed_ = false;
    bool ended_ = false;
    // Frames run in a row that showed nothing, with no event between them,
    // and the changes in a row that each came after a calm gap.
    int stillFrames_ = 0;
    int calmChanges_ = 0;
    std::uint64_t presents_ = 0;
    bool heard_ = false;
};

}  // namespace engine
