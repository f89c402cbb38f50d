#pragma once
// AppRater: the prompt that asks the player to rate the app in the store,
// like the maker's and the game's pages, follow the maker's microblog and
// share the game on the social network. Each option is offered until it is
// used once (a flag in `state`); using it opens the page, or logs in and
// posts. The menu opens it when `rewardCheckCount` of `state` is a non-zero
// multiple of 10 and an option is left; nothing here raises the count.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/timers.h"
#include "player/build-flavour.h"
#include "player/game-data.h"
#include "shell/modal-record.h"
#include "shell/shell-context.h"

class Facebook;
class TVNTimer;
namespace engine {
class Engine;
}

struct AppRaterPorts {
    engine::Engine& engine;
    TVNTimer& timers;
    GameData& gameData;
    Record& state;
    Facebook& facebook;
    const AppSettings& app;
    BuildFlavour flavour;
    std::function<bool(ModalRecordPtr, OverlayStyle)> openOverlay;
};

class AppRater {
public:
    static constexpr int REWARD_ID_LIKE_TALIVEN = 1;
    static constexpr int REWARD_ID_RATE_APP = 2;
    static constexpr int REWARD_ID_FOLLOW_TWITTER = 3;
    static constexpr int REWARD_ID_CONNECT_FB = 4;
    static constexpr int REWARD_ID_LIKE_APP = 5;
    // How long after a page opened the prompt drops the option used.
    static constexpr engine::Ms REFRESH_DELAY = 1000;

    explicit AppRater(AppRaterPorts ports);
    ~AppRater();
    AppRater(const AppRater&) = delete;
    AppRater& operator=(const AppRater&) = delete;

    // Rate, like the maker, like the game, follow, share: each while its
    // flag is unset, share only where the social network is.
    std::vector<AppRaterOption> getAvailableOptions() const;
    // The options when the prompt is due and one is left, else nothing.
    std::optional<std::vector<AppRaterOption>> checkOptions();
    // Opens the prompt (the given options, else the available ones).
    bool show(std::optional<std::vector<AppRaterOption>> options = std::nullopt);
    // The player used an option; `refresh` rebuilds the prompt's list.
    void onClick(int id, const std::function<void()>& refresh);

private:
    void record(const char* flag);
    void openPage(const std::string* url, const std::function<void()>& refresh);

    AppRaterPorts p_;
    engine::TimerId refreshTimer_;
};
