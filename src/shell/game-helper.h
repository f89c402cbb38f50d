#pragma once
// GameHelper: the game screen's living surroundings, made for each game
// screen: the Frenzy timer meter and the progress meter on its board layer,
// and the glowing background on its background layer. The game screen calls
// it as its GameScreenParts.

#include <memory>

#include <nlohmann/json.hpp>

#include "levels/background-manager.h"
#include "levels/progress-meter.h"
#include "levels/timer-meter.h"
#include "platform/random.h"
#include "shell/shell-services.h"

namespace engine {
class Engine;
}
class GameSound;
class TVNTimer;

class GameHelper : public GameScreenParts {
public:
    GameHelper(engine::Engine& engine, TVNTimer& timers, GameSound& sound, SheetSource& sheets, double boardShiftX);
    ~GameHelper() override;

    void initMeters(engine::Group& boardGroup) override;
    void destroyMeters() override;
    void showProgressMeter(bool visible) override;
    void showTimerMeter(bool visible) override;
    void progressUpdate(int percent) override;
    void timerUpdate(int percent, int seconds) override;
    void initBackground(engine::Group& backgroundGroup) override;
    void loadBackground() override;

    // {"timer": percent or null, "progress": percent or null}: what each
    // meter shows, null while it is not shown.
    nlohmann::json meterState() const;
    const TimerMeter* timerMeter() const { return timer_.get(); }
    const ProgressMeter* progressMeter() const { return progress_.get(); }
    const BackgroundManager* background() const { return background_.get(); }

private:
    engine::Engine& engine_;
    TVNTimer& timers_;
    GameSound& sound_;
    SheetSource& sheets_;
    double boardShiftX_;
    // The background's colours and corners: a look, not a game rule, so
    // they do not draw from the game's shared generator.
    engine::Random random_;
    std::unique_ptr<TimerMeter> timer_;
    std::unique_ptr<ProgressMeter> progress_;
    std::unique_ptr<BackgroundManager> background_;
};
