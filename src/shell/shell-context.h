#pragma once
// ShellContext: what the scenes, the overlay and the dialogs of the app share
// for the run. The app owns every part and hands out this one record.

#include <functional>

#include "grid/tumbrix-constants.h"
#include "levels/banner-queue.h"
#include "levels/energy-source.h"
#include "levels/holdings.h"
#include "levels/menu-hud.h"
#include "levels/text-lookup.h"
#include "platform/scenes.h"
#include "shell/app-records.h"
#include "shell/app-settings.h"
#include "shell/device-config.h"
#include "shell/modal-record.h"
#include "shell/shell-services.h"
#include "sound/game-sound.h"

class EffectGenerator;

namespace engine {
class Engine;
class PhysicsWorld;
}  // namespace engine
class Analytics;
class OnlineServices;
class AppRater;
class Datablock;
class ItemManager;
class Localization;
class TVNTimer;
class TVNUtils;

// How an overlay opens.
enum class OverlayStyle {
    dialog,    // zoom-and-fade over 300 ms, modal
    plain,     // no effect, modal
    helpFade,  // a fade over 1000 ms, not modal
};

engine::OverlayOptions overlayOptions(OverlayStyle style);

inline constexpr const char* kModalScene = "scripts.modal";
inline constexpr const char* kSplashScene = "scripts.splash";
inline constexpr const char* kMenuScene = "scripts.menu";
inline constexpr const char* kGameScene = "scripts.game-scene";

struct ShellContext {
    engine::Engine& engine;
    TVNTimer& timers;
    TVNUtils& tvn;
    GameData& gameData;
    AppRecords& records;
    const TextLookup& text;
    // The language: its choice, fonts and number format (`text` is its lookup).
    Localization& localization;
    Analytics& analytics;
    // The service fronts of the run (ads, analytics, social network, game service).
    OnlineServices& services;
    // The rating prompt the menu opens when it is due.
    AppRater& rater;
    EnergySource& energy;
    GameSession& game;
    GameSound& sound;
    // The particle effects (the emitter files read at start-up).
    EffectGenerator& effects;
    SheetSource& sheets;
    // The same sheets with the effect sprites and the localized sheet's loading.
    Datablock& datablock;
    MenuServices& menu;
    GameScreenParts& parts;
    // The lives, stars and power-up counts (the inventory).
    Holdings& holdings;
    // The power-up grid beside the board (its lists live for the run).
    ItemManager& grid;
    // The menu screens' counters and their earn effects (initialised at 1000 ms).
    MenuHud& hud;
    // The in-app banners, one after another.
    BannerQueue& banners;
    const AppSettings& app;
    engine::PhysicsWorld& physics;
    const BoardFonts& fonts;
    const BoardLayout& layout;
    const DeviceConfig& device;
    // Opens the overlay "scripts.modal" with the record; false (and nothing
    // opened) when the record's target has no handler in this build.
    std::function<bool(ModalRecordPtr, OverlayStyle)> openOverlay;
};
