#pragma once
// Hud: the strip of counters on the menu screens, in a group above the
// scenes and the overlay (which also holds the banners and the coach marks).
// Energy bolts and the time to the next bolt sit in the top-left corner,
// lucky stars and lives in the top-right one, the power-ups panel under the
// energy on request. Its two sides slide in at show and out at hide; the
// counters are built at the first show and stay.
//
// The counters follow the holdings' and the energy's change notices and the
// energy loop's ticks (also while hidden). A granted amount still flying into
// its counter (the earn effect) is left out until it arrives, so a counter
// changes when its flight lands.

#include <array>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "levels/menu-hud.h"
#include "platform/scope.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine
class Datablock;
class EnergyManager;
class GameSound;
class Holdings;
class TVNUtils;
struct EnergyTick;

class Hud : public MenuHud {
public:
    static constexpr double SLIDE_TIME = 500;
    static constexpr double FLIGHT_TIME = 500;
    // How long a power-up purchase shows the power-ups panel.
    static constexpr double PURCHASE_PANEL_TIME = 1500;

    Hud(engine::Engine& engine, const TVNUtils& tvn, Datablock& datablock, Holdings& holdings, EnergyManager& energy,
        GameSound& sound, std::string scoreFont);
    ~Hud() override;
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Makes the groups once (later calls do nothing).
    void init();
    bool isShowing() const override { return showing_; }
    void show() override;
    void hide() override;
    void showPowerUpsPanel(bool show) override;
    void showEarnEffect(EarnKind kind, long long amount, double x, double y) override;
    void showPurchased(const ItemRecord& item) override;
    void refresh() override;
    void refreshEnergy();
    void refreshMoney();
    void refreshLifeCount();
    std::shared_ptr<engine::Group> getGroup() const override { return main_; }

    bool isBuilt() const { return energyText_ != nullptr; }
    // The driver's `hud` field: the counters as shown, or null while the hud
    // is not on screen.
    nlohmann::json state() const;
    // For placement checks: the text of a counter (null before the build)
    // and the panel (null until asked for).
    const engine::Text* counterText(EarnKind kind) const;
    const engine::Image* powerUpsPanel() const { return powerUpsPanel_.get(); }
    int flightsInAir() const { return flights_; }

private:
    void build();
    void buildPowerUpsPanel();
    std::shared_ptr<engine::Image> panel(const char* frame, engine::Group& group, double x, double y);
    std::shared_ptr<engine::Text> counter(engine::Group& group, double x, double y);
    void onTick(const EnergyTick& tick);
    void landed(EarnKind kind, long long amount, double x, double y, bool arrived);
    void refreshKind(EarnKind kind);
    // What the counter shows: the holding less what still flies into it.
    long long shownCount(EarnKind kind, long long held) const;

    engine::Engine& engine_;
    const TVNUtils& tvn_;
    Datablock& datablock_;
    Holdings& holdings_;
    EnergyManager& energy_;
    GameSound& sound_;
    std::string scoreFont_;
    std::shared_ptr<engine::Group> main_, left_, right_;
    std::shared_ptr<engine::Image> energyPanel_, countdownPanel_, starPanel_, livesPanel_, powerUpsPanel_;
    std::shared_ptr<engine::Text> energyText_, countdownText_, starText_, livesText_;
    bool showing_ = false;
    // Amounts in flight by kind, and the number of flights.
    std::array<long long, 4> inFlight_{};
    int flights_ = 0;
    engine::Scope scope_;
};
