/*
 * Decides which rating and sharing options are left, when the prompt is due, and what a press on
 * one does. The flags in `state` are the single source: the available options are worked out from
 * them at each request, and a press sets one and saves the record. Page options then rebuild the
 * prompt after a delay, while sharing waits for the login to succeed.
 */
#include "shell/app-rater.h"

#include "platform/engine.h"
#include "player/facebook.h"
#include "tvn/timer.h"

namespace {

// Ties an option's id to its flag in `state` and to the frame name of its button. The flag texts
// must match those that onClick() records, or a used option would be offered again.
struct OptionInfo {
    int id;
    const char* flag;
    const char* frame;
};

// In the order they are offered.
constexpr OptionInfo kOptions[] = {
    {AppRater::REWARD_ID_RATE_APP, "didRateApp", "rate-app"},
    {AppRater::REWARD_ID_LIKE_TALIVEN, "didLikeTaliven", "like-taliven"},
    {AppRater::REWARD_ID_LIKE_APP, "didLikeApp", "like-game"},
    {AppRater::REWARD_ID_FOLLOW_TWITTER, "didFollowTwitter", "follow-taliven"},
    {AppRater::REWARD_ID_CONNECT_FB, "didShareFB", "share-facebook"},
};

}  // namespace

AppRater::AppRater(AppRaterPorts ports) : p_(std::move(ports)) {}

// The pending timer holds a closure into the prompt, so it must not outlive the rater.
AppRater::~AppRater() { p_.timers.cancel(refreshTimer_); }

std::vector<AppRaterOption> AppRater::getAvailableOptions() const {
    std::vector<AppRaterOption> out;
    for (const OptionInfo& o : kOptions) {
        if (recordFlag(p_.state, o.flag, false)) continue;
        if (o.id == REWARD_ID_CONNECT_FB && !p_.facebook.deviceSupported()) continue;
        out.push_back(AppRaterOption{o.id, o.frame});
    }
    return out;
}

std::optional<std::vector<AppRaterOption>> AppRater::checkOptions() {
    auto it = p_.state.find("rewardCheckCount");
    // A count that is not a whole number counts as absent.
    if (it == p_.state.end() || !it->is_number_integer()) {
        // Changes the record in memory; nothing is saved here.
        p_.state["rewardCheckCount"] = 0;
        return std::nullopt;
    }
    const long long count = it->get<long long>();
    // Due at 10, 20 or 30, not at 7 or 15. Zero needs its own test because 0 % 10 is 0 as well.
    if (count == 0 || count % 10 != 0) return std::nullopt;
    auto options = getAvailableOptions();
    if (options.empty()) return std::nullopt;
    return options;
}

bool AppRater::show(std::optional<std::vector<AppRaterOption>> options) {
    auto record = std::make_shared<ModalRecord>();
    record->target = "dialog";
    record->id = "appRater";
    // A list that is given but empty is used as it is; just an absent one falls back to the query.
    record->raterOptions = options ? *options : getAvailableOptions();
    // This closure and those below capture the rater, so it must outlive the prompt.
    record->availableRaterOptions = [this] { return getAvailableOptions(); };
    record->onClick = [this](int id, std::function<void()> refresh) { onClick(id, refresh); };
    // A refresh still pending when the prompt goes has nothing left to rebuild.
    record->dialogCloseCallback = [this] { p_.timers.cancel(refreshTimer_); };
    return p_.openOverlay(record, OverlayStyle::dialog);
}

void AppRater::record(const char* flag) {
    p_.state[flag] = true;
    p_.gameData.saveState(p_.state);
}

void AppRater::openPage(const std::string* url, const std::function<void()>& refresh) {
    if (url) p_.engine.urls().open(*url);
    // One refresh waits at a time: a second page opened within the delay restarts it.
    p_.timers.cancel(refreshTimer_);
    refreshTimer_ = p_.timers.startTimer(REFRESH_DELAY, [refresh] {
        if (refresh) refresh();
    });
}

void AppRater::onClick(int id, const std::function<void()>& refresh) {
    switch (id) {
        case REWARD_ID_RATE_APP:
            record("didRateApp");
            openPage(p_.app.ratePage(p_.flavour), refresh);
            break;
        case REWARD_ID_LIKE_TALIVEN:
            record("didLikeTaliven");
            openPage(&p_.app.fbUrl, refresh);
            break;
        case REWARD_ID_LIKE_APP:
            record("didLikeApp");
            openPage(&p_.app.fbPrismoraUrl, refresh);
            break;
        case REWARD_ID_FOLLOW_TWITTER:
            record("didFollowTwitter");
            openPage(&p_.app.twitterUrl, refresh);
            break;
        case REWARD_ID_CONNECT_FB:
            // A failed or cancelled login leaves the option as it was.
            p_.facebook.login(
                [this, refresh] {
                    // The flag is set before the refresh, so the rebuilt list already lacks the
                    // share button. No page was opened, so the refresh needs no delay.
                    record("didShareFB");
                    if (refresh) refresh();
                    p_.facebook.publish(FeedPost{p_.app.name, "Checkout this fun and challenging " + p_.app.name + ".",
                                                 p_.app.storeUrl(p_.flavour), Facebook::DEFAULT_IMAGE_URL});
                },
                [] {});
            break;
        default:
            break;
    }
}
