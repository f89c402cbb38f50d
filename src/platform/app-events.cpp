/*
 * Holds the app's suspended and exited states and tells the listeners when one changes. Each flag
 * is set before its dispatch, so a listener that calls back in triggers no second event. After
 * exit, suspend, resume and key do nothing.
 */
#include "platform/app-events.h"

namespace engine {

ListenerId AppEvents::addSystemListener(std::function<void(AppEventType)> fn) { return system_.add(std::move(fn)); }
bool AppEvents::removeSystemListener(ListenerId id) { return system_.remove(id); }

ListenerId AppEvents::addKeyListener(std::function<bool(const KeyEvent&)> fn) { return keys_.add(std::move(fn)); }
bool AppEvents::removeKeyListener(ListenerId id) { return keys_.remove(id); }

void AppEvents::suspend() {
    if (suspended_ || exited_) return;
    suspended_ = true;
    system_.dispatch(AppEventType::suspend);
}

void AppEvents::resume() {
    if (!suspended_ || exited_) return;
    suspended_ = false;
    system_.dispatch(AppEventType::resume);
}

void AppEvents::exit() {
    if (exited_) return;
    exited_ = true;
    system_.dispatch(AppEventType::exit);
}

void AppEvents::close() {
    // An app that is already suspended gets only the exit event.
    suspend();
    exit();
}

bool AppEvents::key(const KeyEvent& event) {
    if (exited_) return false;
    return keys_.dispatchUntilHandled(event);
}

}  // namespace engine
