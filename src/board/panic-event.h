#pragma once
// The Panic mode's three events (Speed Demon, Block Storm, Virus) share this
// base: each draws its own creature over the board, counts its length in
// ticks of its own 1000 ms loop (a TVNTimer timer, so the game's pause holds
// it), and reports to a PanicEventObserver. Its tweens carry one tag, so that
// a stop cancels every step of an entry or show still under way.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/group.h"
#include "platform/random.h"
#include "platform/scope.h"
#include "platform/sprite.h"
#include "platform/tweens.h"
#include "sound/game-sound.h"
#include "tvn/timer.h"

// What an event reports; the game controller implements it.
class PanicEventObserver {
public:
    virtual ~PanicEventObserver() = default;
    virtual void blockStormStarted() = 0;
    virtual void blockStormDone() = 0;
    virtual void dropPiecesFromTop(int count) = 0;
    virtual void speedDemonStarted() = 0;
    virtual void speedDemonDone() = 0;
    virtual void virusStarted() = 0;
    virtual void virusDone() = 0;
    // The game screen's view group, into which each event inserts its own
    // group; null draws nowhere (headless).
    virtual std::shared_ptr<engine::Group> sceneGroup() = 0;
};

// What the events run on. The image makers may answer null (no art loaded);
// the event then uses an empty stand-in, so that its timing is the same.
struct PanicEventServices {
    TVNTimer* timers = nullptr;
    engine::Tweens* tweens = nullptr;
    engine::Random* random = nullptr;
    // Screen centre in content units (the events' positions are centre-relative).
    double centerX = 0;
    double centerY = 0;
    // The visible content area.
    double visibleWidth = 480;
    double visibleHeight = 320;
    using ImageMaker = std::function<std::shared_ptr<engine::DisplayObject>(std::string_view frame)>;
    // A looping sprite of a strip image of equal frames.
    using StripMaker = std::function<std::shared_ptr<engine::DisplayObject>(const std::string& stripPath,
                                                                            const engine::SpriteSequence& sequence)>;
    ImageMaker gameImage;
    StripMaker stripSprite;
    // The game's sound port; null plays nothing.
    GameSound* sound = nullptr;
};

// The art of the screen the events draw on: the game sheet's frames and the
// strips their creatures are made of (null makers: empty stand-ins).
struct PanicEventArt {
    PanicEventServices::ImageMaker gameImage = nullptr;
    PanicEventServices::StripMaker stripSprite = nullptr;
};

enum class PanicEventKind { none, speedDemon, blockStorm, virus };

// Name of an event for state reports: "speed-demon", "block-storm", "virus";
// empty for none.
std::string_view panicEventName(PanicEventKind kind);

class PanicEvent {
public:
    PanicEvent(PanicEventServices services, std::string tweenTag);
    virtual ~PanicEvent();
    PanicEvent(const PanicEvent&) = delete;
    PanicEvent& operator=(const PanicEvent&) = delete;

    virtual PanicEventKind kind() const = 0;

    // Keeps the observer and builds the creature (not yet shown).
    virtual void init(PanicEventObserver& observer) = 0;
    // The entry; ignored while the event runs.
    void start();
    virtual void doneStartAnimation() = 0;
    // One 1000 ms tick of the effect.
    virtual void loop() = 0;
    // Leaves: with animation the creature flies off first; then done.
    virtual void stop(bool animated) = 0;
    // The end: reports to the observer and removes the creature.
    virtual void done() = 0;
    // Pause and resume the event's own loop timers.
    virtual void pause();
    virtual void resume();
    // Removes every display object of the event.
    void destroy();
    // The art of the screen the event draws on, for the creatures built from
    // now on (the controller exists before its screen's sheets are at hand).
    void setImageMakers(PanicEventServices::ImageMaker gameImage, PanicEventServices::StripMaker stripSprite);

    bool isRunning() const { return running_; }
    int activateTime() const { return activateTime_; }
    int elapsedTime() const { return elapsedTime_; }
    const std::shared_ptr<engine::Group>& group() const { return group_; }
    const std::string& tweenTag() const { return tag_; }

protected:
    virtual void onStart() = 0;

    // A new group for the creature, placed at the screen centre and inserted
    // into the observer's scene group.
    void buildGroup();
    // An image of the game sheet (or a stand-in) placed in the group.
    std::shared_ptr<engine::DisplayObject> addImage(std::string_view frame, double x, double y);
    std::shared_ptr<engine::DisplayObject> addStripSprite(const std::string& path,
                                                          const engine::SpriteSequence& sequence, double scale,
                                                          double x, double y);
    // Moves the group to a centre-relative point.
    void placeGroup(double x, double y);
    // Tweens with the event's tag (positions centre-relative for the group).
    void glideGroup(double x, double y, engine::Ms time, std::function<void()> then = {});
    void tweenTo(const std::shared_ptr<engine::DisplayObject>& target, engine::TweenParams params);
    // Runs the steps one after another (each a tween of the event's tag).
    void tweenChain(const std::shared_ptr<engine::DisplayObject>& target, std::vector<engine::TweenParams> steps);
    void cancelTweens();
    GameSound& sound() { return services_.sound ? *services_.sound : silent_; }
    int draw(int from, int to);

    // Timers of the event; all cancelled by cancelTimers.
    engine::TimerId startTimer(engine::Ms delay, std::function<void()> fn, int iterations = 1);
    void cancelTimer(engine::TimerId& id);
    void pauseTimer(engine::TimerId id);
    void cancelTimers();

    // Clears the running flag and cancels every timer and tween.
    void finish();

    PanicEventServices services_;
    PanicEventObserver* observer_ = nullptr;
    int activateTime_ = 0;
    int elapsedTime_ = 0;
    engine::TimerId loopTimer_;

private:
    GameSound silent_;
    std::string tag_;
    bool running_ = false;
    std::shared_ptr<engine::Group> group_;
    engine::Scope timers_;
};
