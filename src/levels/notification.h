#pragma once
// Notification: the queue of short in-app banners. A banner is a bar with an
// optional icon and one line of text; it slides down from above the top of
// the screen, stays, and slides back up, and the next one waits until it has
// gone. Banners show one at a time in the order they were asked for.
//
// The slides are engine tweens and the stay a game timer, so the game's pause
// holds a banner where it is. A hard end of a game cancels every tween and
// game timer: the banner on screen then notices on the next frame that the
// step it waited on is gone, removes itself and lets the next one show.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/scope.h"
#include "platform/timers.h"
#include "platform/tweens.h"
#include "tvn/tvn-list.h"

class TVNTimer;
namespace engine {
class Engine;
class Group;
class ImageSheet;
}  // namespace engine

struct NotificationImage {
    std::shared_ptr<const engine::ImageSheet> sheet;
    std::string frame;
    // On both axes (the icon's only).
    double scale = 1;
};

struct NotificationText {
    std::string text;
    std::string font;
    double fontSize = 12;
};

// One banner request.
struct NotificationRecord {
    // The parent, centred on the screen (the hud's group).
    std::shared_ptr<engine::Group> group;
    // The bar: the icon and the text are placed from its width.
    NotificationImage bg;
    std::optional<NotificationImage> icon;
    NotificationText text;
    // The time of each slide and of the stay.
    engine::Ms speed = 1000;
    engine::Ms showTime = 2000;
};

class Notification {
public:
    // The banners come down to 30 units below the top edge of an area of
    // `viewableHeight` centred on their parent.
    Notification(engine::Engine& engine, TVNTimer& timers, double viewableHeight);
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    // Queues the banner, then shows the next one unless one is on screen.
    void show(NotificationRecord record);
    void showNext();

    bool isShowing() const { return showing_; }
    // The text of the banner on screen.
    std::optional<std::string> showingText() const;
    std::size_t waiting() const { return queue_.length(); }
    // The banner on screen (null when none), for placement checks.
    const std::shared_ptr<engine::Group>& banner() const { return banner_; }

private:
    enum class Step { none, slideIn, stay, slideOut };
    void build(const NotificationRecord& record);
    void stay();
    void slideOut();
    // The banner has gone (or its step was cancelled): the next one.
    void finish();
    // Each frame while one shows: a cancelled step ends the banner.
    void watch();

    engine::Engine& engine_;
    TVNTimer& timers_;
    double viewableHeight_;
    TVNList<std::shared_ptr<NotificationRecord>> queue_;
    bool showing_ = false;
    std::shared_ptr<NotificationRecord> current_;
    std::shared_ptr<engine::Group> banner_;
    Step step_ = Step::none;
    engine::TweenId slide_;
    engine::TimerId stay_;
    engine::ListenerId watcher_;
    engine::Scope scope_;
};
