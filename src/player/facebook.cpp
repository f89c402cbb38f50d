/*
 * Turns install, login and post calls into requests to a client, and plays such a client in
 * memory. `login` stores the caller's callbacks and passes the object itself as listener; the
 * answer comes back through `loginEvent`, which runs at most one of them. `LocalSocialNetwork`
 * records what it is given and keeps the last listener until `answerLogin` delivers an outcome to
 * it.
 */
#include "player/facebook.h"

#include <utility>

// The Amazon build is left out here although `isAndroidBuild` counts it as Android, so that helper
// cannot replace this test.
Facebook::Facebook(SocialClient& client, SocialState& state, BuildFlavour flavour, std::string appId)
    : client_(client),
      state_(state),
      appId_(std::move(appId)),
      deviceSupported_(flavour == BuildFlavour::iOS || flavour == BuildFlavour::android) {}

void Facebook::init() {
    if (!deviceSupported_) return;
    client_.reportInstall(appId_);
    // A player who connected once is logged in again, silently.
    if (state_.didEnableFacebook()) client_.login(appId_, {}, *this);
}

void Facebook::login(std::function<void()> onSuccess, std::function<void()> onFailure) {
    if (!deviceSupported_) return;
    // Stored before the client is called, so a client that answers at once already finds them.
    successCallback_ = std::move(onSuccess);
    failureCallback_ = std::move(onFailure);
    client_.login(appId_, {"email", "publish_actions"}, *this);
}

void Facebook::publish(const FeedPost& post) {
    if (!deviceSupported_) return;
    client_.request("me/feed", "POST",
                    {{"name", post.name}, {"message", post.message}, {"link", post.link}, {"picture", post.picture}});
}

void Facebook::loginEvent(LoginOutcome outcome) {
    if (outcome == LoginOutcome::loggedOut) {
        didLogin_ = false;
        return;
    }
    // Either answer ends the login: both callbacks are dropped.
    auto success = std::exchange(successCallback_, nullptr);
    // Both are taken out before either runs, so a callback may call `login` again and its new
    // callbacks stay in place.
    auto failure = std::exchange(failureCallback_, nullptr);
    if (outcome == LoginOutcome::loggedIn) {
        didLogin_ = true;
        if (!state_.didEnableFacebook()) state_.setDidEnableFacebook();
        if (success) success();
    } else if (failure) {
        failure();
    }
}

void LocalSocialNetwork::reportInstall(const std::string&) { ++installs_; }

void LocalSocialNetwork::login(const std::string&, const std::vector<std::string>& permissions,
                               SocialListener& listener) {
    logins_.push_back(Login{permissions});
    pending_ = &listener;
}

void LocalSocialNetwork::request(const std::string& path, const std::string& method,
                                 const std::map<std::string, std::string>& params) {
    requests_.push_back(Request{path, method, params});
}

bool LocalSocialNetwork::answerLogin(LoginOutcome outcome) {
    if (!pending_) return false;
    // Cleared first: a login started from within `loginEvent` sets `pending_` again, and clearing
    // it afterwards would lose that login.
    SocialListener* listener = std::exchange(pending_, nullptr);
    listener->loginEvent(outcome);
    return true;
}

std::vector<FeedPost> LocalSocialNetwork::posts() const {
    std::vector<FeedPost> out;
    for (const Request& r : requests_) {
        if (r.path != "me/feed" || r.method != "POST") continue;
        auto field = [&r](const char* key) {
            auto it = r.params.find(key);
            return it == r.params.end() ? std::string() : it->second;
        };
        out.push_back(FeedPost{field("name"), field("message"), field("link"), field("picture")});
    }
    return out;
}
