/*
 * Turns a text and an optional icon into a notification record aimed at the hud's group and passes
 * it to the queue, which does the showing; recharge ticks from the energy loop take the same path
 * through announce().
 */
#include "shell/banners.h"

#include "levels/energy-manager.h"
#include "levels/menu-hud.h"
#include "platform/engine.h"
#include "shell/datablock.h"
#include "shell/localization.h"

Banners::Banners(engine::Engine& engine, TVNTimer& timers, MenuHud& hud, Datablock& datablock,
                 const Localization& localization, GameFont fonts, EnergyManager& energy)
    : hud_(hud),
      datablock_(datablock),
      localization_(localization),
      fonts_(std::move(fonts)),
      queue_(engine, timers, engine.content().viewableHeight()) {
    scope_.keep(energy.ticks(), energy.ticks().add([this](const EnergyTick& tick) {
        if (tick.recharged) announce(localization_.lookup("Energy recharged"), 12);
    }));
}

Banners::~Banners() = default;

void Banners::announce(const std::string& text, double fontSize, std::optional<BannerIcon> icon) {
    // Fetched anew for each banner, as the group may not exist yet. A banner announced too early
    // is dropped, not held back for later.
    auto group = hud_.getGroup();
    // Before the hud exists there is nowhere to show a banner.
    if (!group) return;
    // The bar and the icon are both frames of the game sheet, so loading is requested before
    // gameSheet() is read.
    datablock_.loadGameAssets();
    NotificationRecord record{
        .group = group,
        .bg = {.sheet = datablock_.gameSheet(), .frame = "NOTIFICATION_BAR"},
        .icon = std::nullopt,
        .text = {.text = text, .font = fonts_.getFontName(localization_.getTextFont()), .fontSize = fontSize},
        .speed = SPEED,
        .showTime = SHOW_TIME,
    };
    if (icon)
        record.icon = NotificationImage{.sheet = datablock_.gameSheet(), .frame = icon->frame, .scale = icon->scale};
    queue_.show(std::move(record));
}

nlohmann::json Banners::state() const {
    nlohmann::json text = nullptr;
    if (auto shown = queue_.showingText()) text = *shown;
    return {{"text", text}, {"waiting", queue_.waiting()}};
}
