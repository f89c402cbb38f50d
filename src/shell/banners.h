#pragma once
// Banners: the game's in-app banners on the notification queue. Each is the
// game sheet's "NOTIFICATION_BAR" in the hud's group, 1000 ms slides and a
// 2000 ms stay, in the language's text font. A bolt recharged by the energy
// loop is announced here ("Energy recharged"); the achievement rewards
// announce their unlocks and rewards through `announce`.

#include <memory>

#include <nlohmann/json.hpp>

#include "levels/banner-queue.h"
#include "levels/notification.h"
#include "platform/scope.h"
#include "shell/localization.h"

class Datablock;
class EnergyManager;
class MenuHud;

class Banners : public BannerQueue {
public:
    static constexpr engine::Ms SPEED = 1000;
    static constexpr engine::Ms SHOW_TIME = 2000;

    Banners(engine::Engine& engine, TVNTimer& timers, MenuHud& hud, Datablock& datablock,
            const Localization& localization, GameFont fonts, EnergyManager& energy);
    ~Banners() override;
    Banners(const Banners&) = delete;
    Banners& operator=(const Banners&) = delete;

    void announce(const std::string& text, double fontSize, std::optional<BannerIcon> icon = std::nullopt) override;

    Notification& queue() { return queue_; }
    // The driver's `banner` field: {"text": on screen or null, "waiting": n}.
    nlohmann::json state() const;

private:
    MenuHud& hud_;
    Datablock& datablock_;
    const Localization& localization_;
    GameFont fonts_;
    Notification queue_;
    engine::Scope scope_;
};
