#pragma once
// Application events (suspend, resume, exit) and keys.

#include <string>

#include "platform/listener-list.h"

namespace engine {

enum class AppEventType { suspend, resume, exit };

enum class KeyPhase { down, up };

struct KeyEvent {
    std::string keyName{};  // "back" for the back key (Escape in a window)
    KeyPhase phase = KeyPhase::down;
};

class AppEvents {
public:
    ListenerId addSystemListener(std::function<void(AppEventType)> fn);
    bool removeSystemListener(ListenerId id);
    // Listeners answer true when they handled the key; the first that does ends it.
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn);
    bool removeKeyListener(ListenerId id);

    // Suspend is sent once until a resume; resume only after a suspend.
    void suspend();
    void resume();
    bool isSuspended() const { return suspended_; }
    // Sends exit (once).
    void exit();
    // Closing the window: suspend (so a running game is saved), then exit.
    void close();
    bool hasExited() const { return exited_; }

    bool key(const KeyEvent& event);

    // The game asks the app to end; the driver's loop ends and calls close().
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

private:
    ListenerList<void(AppEventType)> system_;
    ListenerList<bool(const KeyEvent&)> keys_;
    bool suspended_ = false;
    bool exited_ = false;
    bool exitRequested_ = false;
};

}  // namespace engine
