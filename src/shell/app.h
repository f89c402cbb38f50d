#pragma once
// The app's entry and the application itself. main builds the engine, the
// renderer and the headless driver's registry, then calls startApp, which
// builds the App and starts it; what it returns lives until the run ends and
// goes before the engine.
//
// App builds the device configuration, owns what every screen shares (the
// saved-data store, the player records, the timer registry, the overlay's
// handlers), starts up in a fixed order on the engine's clock (the splash at
// once, the managers at 1000 ms, the menu at 3000 ms) and answers the
// application events: suspend, resume and the back key.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/energy-manager.h"
#include "levels/inventory.h"
#include "platform/content-area.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scope.h"
#include "player/online-services.h"
#include "player/ostrel-migration.h"
#include "shell/localization.h"
#include "shell/shell-context.h"

namespace engine {
class AudioService;
class DriverRegistry;
struct LaunchOptions;
}  // namespace engine
class AppSoundConfig;
class AppCloud;
class Banners;
class Hud;
class AwardBonusHelper;
class DailyBonusHandler;
class Datablock;
class EffectGenerator;
class GameHelper;
class MusicManager;
class TumbrixAudio;
class DialogHandler;
class HelpHandler;
class ShopHandler;
class FrenzyLevelBonusHandler;
class WelcomeBonusHandler;
class LuckySpinHandler;
class GameSessionSlot;
class ItemManager;
class ModalHandler;
class MenuServicesSlot;
class AchievementRewardSlot;
class ModalScene;
class GameSoundSlot;
class StageAdCard;
class AppRater;
class ServiceViewsOverlay;
class TVNTimer;
class TVNUtils;

struct AppContext {
    engine::Engine& engine;
    engine::DriverRegistry& driver;
    const engine::LaunchOptions& options;
    // The sound card (main's mixer); null: a silent stand-in.
    engine::AudioService* audio = nullptr;
};

// The running app: whatever startApp keeps for the run.
class RunningApp {
public:
    virtual ~RunningApp() = default;
};

// Null when the app cannot start (another game owns the data folder).
std::unique_ptr<RunningApp> startApp(AppContext& context);

// The content area the app is laid out in on a device (before the engine exists).
engine::ContentArea appContentArea(const engine::DeviceRecord& device);

class App : public RunningApp {
public:
    // One start-up step, with the engine time it ran at.
    struct Step {
        std::string name;
        engine::Ms time = 0;
    };

    // With a registry, the app adds its driver commands and state fields.
    // Without an audio service the app plays into a silent stand-in.
    explicit App(engine::Engine& engine, engine::DriverRegistry* driver = nullptr,
                 BuildFlavour flavour = BuildFlavour::desktop, engine::AudioService* audio = nullptr);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The start-up: the data folder claimed for this run, the status bar,
    // the one-time migration, the flag file, the three records, the splash,
    // then the two one-shot engine timers. False, with nothing written and
    // the player told why, when another running game owns the data folder.
    bool start();

    // Leaves the splash for good: the start-up no longer enters the menu
    // (a game started by the driver during the splash stays on screen).
    void cancelStartupMenu();

    // Binds the game controller the screens use (null: none).
    void setGameSession(std::unique_ptr<GameSession> session);
    // Binds what the game's sound requests reach (null: the app's own audio).
    void setGameSound(std::unique_ptr<GameSound> sound);
    // Binds the rewards, rating prompt, ads, game services and hud the menu
    // calls (null: the build without them).
    void setMenuServices(std::unique_ptr<MenuServices> menu);
    // The language of this run (a checked interface code), in place of the
    // saved and the system's; not saved unless the player picks it later.
    void forceLanguage(std::string code) { forcedLanguage_ = std::move(code); }
    // Where the earlier edition's saves are, for the take-over at start.
    void setEarlierEdition(OstrelSource source) { earlier_ = std::move(source); }
    // On the Amazon build, keeps the saved games and a copy of the holdings
    // in the cloud folder.
    void useCloud(const std::filesystem::path& folder);
    AppCloud* cloud() { return cloud_.get(); }

    // The back key: to the overlay, else the game screen's pause, else exit.
    bool onKey(const engine::KeyEvent& event);
    void onSystemEvent(engine::AppEventType type);

    ShellContext& context() { return *context_; }
    DialogHandler& dialogHandler() { return *dialogs_; }
    HelpHandler& helpHandler() { return *help_; }
    ShopHandler& shopHandler() { return *shop_; }
    // The gift reveal (the daily gift's and the welcome pack's) and the daily gift.
    AwardBonusHelper& giftReveal() { return *reveal_; }
    DailyBonusHandler& dailyBonus() { return *daily_; }
    // The driver's `reward` field: what the open reward dialog or reveal grants.
    nlohmann::json rewardState() const;
    LuckySpinHandler& wheel() { return *wheel_; }
    // The prize wheel after each Frenzy level (the game session's level end).
    FrenzyLevelBonusHandler& frenzyBonus() { return *frenzyBonus_; }
    // The welcome pack, and the menu's rewards with it (startApp binds them).
    WelcomeBonusHandler& welcomeBonus() { return *welcome_; }
    void bindMenuRewards();
    // The open overlay scene (null when none or once it is closing).
    ModalScene* modalScene() const;
    const std::vector<Step>& startupSteps() const { return steps_; }
    AppRecords& records() { return records_; }
    GameData& gameData() { return *gameData_; }
    TVNTimer& timers() { return *timers_; }
    Analytics& analytics() { return services_->analytics; }
    OnlineServices& services() { return *services_; }
    AppRater& rater() { return *rater_; }
    EnergyManager& energy() { return energy_; }
    Inventory& holdings() { return inventory_; }
    ItemManager& grid() { return *grid_; }
    Hud& hud() { return *hud_; }
    Banners& banners() { return *banners_; }
    engine::PhysicsWorld& physics() { return physics_; }
    const DeviceConfig& device() const { return device_; }
    Localization& localization() { return *localization_; }

    // Presses a button by name: the top dialog's when a dialog is open, else
    // the current screen's; false when there is none of that name.
    bool press(const std::string& name);
    // Selects a language as the picker does (saved, the menu's PLAY button
    // redrawn); false for a code outside the list, and nothing changes.
    bool selectLanguage(std::string_view code);
    // The driver's fields: the open overlay's target and id (or null), and
    // the dialogs on the stack, bottom first ("shop" while the shop is open).
    nlohmann::json overlayState() const;
    nlohmann::json dialogState() const;
    // The game's sounds and particle effects.
    TumbrixAudio& audio() { return *audio_; }
    EffectGenerator& effects() { return *effects_; }
    nlohmann::json audioState();

private:
    void step(const std::string& name);
    bool claimDataFolder();
    void initManagers();
    bool openOverlay(ModalRecordPtr record, OverlayStyle style);
    ModalHandler* handlerFor(const std::string& target);
    void registerScenes();
    void registerDriver(engine::DriverRegistry& driver);
    std::optional<std::string> adVideoCommand(const std::vector<std::string>& args);

    engine::Engine& engine_;
    DeviceConfig device_;
    OstrelSource earlier_;
    // Whether this start took over anything of the earlier edition's.
    bool migrated_ = false;
    AppSettings settings_;
    BoardFonts fonts_;
    BoardLayout layout_;
    std::unique_ptr<TVNTimer> timers_;
    std::unique_ptr<TVNUtils> tvn_;
    std::unique_ptr<GameData> gameData_;
    AppRecords records_;
    std::unique_ptr<AuditStore> audit_;
    std::unique_ptr<SocialState> socialState_;
    // Before the services that call it; bound once the context exists.
    std::unique_ptr<AchievementRewardSlot> rewardSlot_;
    std::unique_ptr<OnlineServices> services_;
    std::unique_ptr<StageAdCard> adCard_;
    std::unique_ptr<AppRater> rater_;
    EnergyManager energy_;
    Inventory inventory_;
    // Before the game session, which lets go of it when it goes.
    std::unique_ptr<ItemManager> grid_;
    // After the holdings it copies: it goes first.
    std::unique_ptr<AppCloud> cloud_;
    engine::PhysicsWorld physics_;
    std::unique_ptr<GameSessionSlot> gameSlot_;
    std::unique_ptr<engine::AudioService> ownAudio_;
    std::unique_ptr<AppSoundConfig> soundConfig_;
    std::unique_ptr<TumbrixAudio> audio_;
    std::unique_ptr<MusicManager> music_;
    std::unique_ptr<EffectGenerator> effects_;
    std::unique_ptr<GameSoundSlot> soundSlot_;
    std::unique_ptr<Datablock> sheets_;
    std::unique_ptr<Localization> localization_;
    std::optional<std::string> forcedLanguage_;
    // After the holdings, the energy and the sheets they show: they go first.
    std::unique_ptr<Hud> hud_;
    std::unique_ptr<Banners> banners_;
    std::unique_ptr<MenuServicesSlot> menuSlot_;
    std::unique_ptr<GameHelper> parts_;
    std::unique_ptr<ShellContext> context_;
    std::unique_ptr<DialogHandler> dialogs_;
    std::unique_ptr<HelpHandler> help_;
    std::unique_ptr<ServiceViewsOverlay> serviceViews_;
    std::unique_ptr<ShopHandler> shop_;
    std::unique_ptr<AwardBonusHelper> reveal_;
    std::unique_ptr<DailyBonusHandler> daily_;
    std::unique_ptr<LuckySpinHandler> wheel_;
    std::shared_ptr<FrenzyLevelBonusHandler> frenzyBonus_;
    std::shared_ptr<WelcomeBonusHandler> welcome_;
    std::vector<Step> steps_;
    engine::TimerId managersTimer_;
    engine::TimerId menuTimer_;
    engine::ListenerId keyListener_;
    engine::ListenerId systemListener_;
    // Last, so its listeners go before what they reach.
    engine::Scope scope_;
};
