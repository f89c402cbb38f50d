#pragma once
// AwardBonusHelper: the gift reveal. Inside the open overlay it dims the
// screen, plays a gift box's (or bag's) opening, throws the won items out of
// it one after another as physics bodies that fall onto an invisible floor,
// then grants them one by one, the last thrown first, and closes the overlay.
//
// Timeline after revealBonusItems with n items: throws at 100 + 200 k ms,
// revealedItems at 100 + 200 n + 2000 ms, then one grant every 100 ms, one
// empty tick, and done 2000 ms after it. Every timer is an engine timer (the
// game's pause does not hold them) kept in the helper's scope.
//
// A reveal whose overlay goes early (a scene change, the app's end) is
// abandoned at its next step: its timers end, nothing more is granted and
// the observer is not called, since what it would call back may be gone.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/group.h"
#include "platform/rect.h"
#include "platform/scope.h"
#include "platform/sprite.h"
#include "platform/timers.h"
#include "shell/shell-context.h"

// What a reveal tells its user.
class AwardBonusObserver {
public:
    virtual ~AwardBonusObserver() = default;
    // Every item has been thrown and has landed; granting starts next.
    virtual void revealedItems() {}
    // Every item has been granted; the overlay is hidden right after.
    virtual void done() = 0;
};

class AwardBonusHelper {
public:
    static constexpr engine::Ms THROW_START = 100;
    static constexpr engine::Ms THROW_INTERVAL = 200;
    static constexpr engine::Ms LANDING_TIME = 2000;
    static constexpr engine::Ms GRANT_INTERVAL = 100;
    static constexpr engine::Ms DONE_DELAY = 2000;
    // The one entry point's wait between the opening and the throws.
    static constexpr engine::Ms OPENING_TIME = 1000;
    static constexpr double GRAVITY = 80;

    explicit AwardBonusHelper(ShellContext& context);
    ~AwardBonusHelper();
    AwardBonusHelper(const AwardBonusHelper&) = delete;
    AwardBonusHelper& operator=(const AwardBonusHelper&) = delete;

    // The whole reveal in the open overlay: the opening animation plays, the
    // items are thrown OPENING_TIME later, and `done` runs once every item
    // is granted, just before the overlay is hidden. `source` names the
    // reward for the driver ("welcomePack", ...). False (nothing starts)
    // when no overlay is open or a reveal runs.
    bool reveal(std::string source, std::shared_ptr<engine::Sprite> animation, std::vector<int> items,
                std::function<void()> done);

    // The steps of a reveal, for users that choose the items later: start,
    // openGiftBox, then revealBonusItems; the rest runs by itself.
    bool start(AwardBonusObserver& observer, std::string source);
    void openGiftBox(std::shared_ptr<engine::Sprite> animation);
    void revealBonusItems(const std::vector<int>& itemIds);

    bool isActive() const { return observer_ != nullptr; }
    // The thrown items not yet granted, in throw order.
    std::vector<std::shared_ptr<engine::DisplayObject>> thrownItems() const;
    // The driver's `reward` field while a reveal runs, null otherwise.
    nlohmann::json state() const;

private:
    struct Thrown {
        std::shared_ptr<engine::DisplayObject> sprite;
        int itemId = 0;
    };
    class CallbackObserver;

    void setupPhysics(double width, double height);
    void revealBonusItem(int itemId, double x, double y);
    void revealedItems();
    void commitBonusItems();
    void commitNext(const engine::TimerEvent& tick);
    void done();
    // The grant of one unit, and its flight into the hud's counter.
    void grant(int itemId, double x, double y);
    // False, after abandoning the reveal, once its overlay has gone.
    bool stillOpen();
    void abandon();
    void clear();
    engine::TimerId after(engine::Ms delay, std::function<void()> step);

    ShellContext& ctx_;
    AwardBonusObserver* observer_ = nullptr;
    std::unique_ptr<CallbackObserver> ownObserver_;
    std::string source_;
    std::string stage_;
    std::weak_ptr<engine::Scene> overlay_;
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Group> frontGroup_;
    std::shared_ptr<engine::Group> itemsGroup_;
    std::shared_ptr<engine::Rect> baseRect_;
    double startX_ = 0;
    double startY_ = 0;
    std::vector<int> pending_;
    std::vector<Thrown> items_;
    std::vector<int> granted_;
    bool leftFlag_ = true;
    engine::Scope scope_;
};
