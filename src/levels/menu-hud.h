#pragma once
// MenuHud: the counters of the menu screens as the screens, the rewards and
// the shop reach them: energy bolts with the time to the next bolt, lucky
// stars, lives, and on request the power-ups panel. The shell's Hud is the
// one the app runs.
//
// The earn effect flies a granted amount from a point of the screen into its
// counter. Grant first, then start the effect: the counter leaves out what is
// still flying and takes it in when the flight arrives.

#include <memory>

namespace engine {
class Group;
}
struct ItemRecord;

enum class EarnKind { energy, money, life, powerUp };

class MenuHud {
public:
    virtual ~MenuHud() = default;
    virtual bool isShowing() const = 0;
    // Slides both sides in (built at the first show) and starts the energy loop.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void showPowerUpsPanel(bool show) = 0;
    // From a centre-relative content point (x, y).
    virtual void showEarnEffect(EarnKind kind, long long amount, double x, double y) = 0;
    void showEarnEnergyEffect(long long amount, double x, double y) { showEarnEffect(EarnKind::energy, amount, x, y); }
    void showEarnMoneyEffect(long long amount, double x, double y) { showEarnEffect(EarnKind::money, amount, x, y); }
    void showEarnLifeEffect(long long amount, double x, double y) { showEarnEffect(EarnKind::life, amount, x, y); }
    void showEarnPowerUpEffect(long long amount, double x, double y) {
        showEarnEffect(EarnKind::powerUp, amount, x, y);
    }
    // A purchase of the shop, after its grant: an energy or lives pack flies
    // from beside the item's picture into its counter; a power-up pack shows
    // the power-ups panel for 1500 ms and flies into it.
    virtual void showPurchased(const ItemRecord& item) = 0;
    // The counters again from the holdings and the energy (they also follow
    // every change announced by those on their own).
    virtual void refresh() = 0;
    // The group above the scenes and the overlay that also holds the banners
    // and the coach marks; null before the hud is initialised.
    virtual std::shared_ptr<engine::Group> getGroup() const = 0;
};
