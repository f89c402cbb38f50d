#pragma once
// Facebook: the front to the social network's client. Where the build has
// the network (iOS, and Android outside the Amazon store) it reports the
// app's install, logs a player who once connected in again silently at
// start, logs in with the permissions a post needs, and posts FeedPost
// records to the player's feed; everywhere else every operation does
// nothing. One login is pending at a time: a newer login replaces the
// callbacks of an older one, and each callback runs at most once.
//
// LocalSocialNetwork is our own stand-in client: it records the install
// reports, login requests and posts it gets, and answers a pending login
// when a test or the driver says how it ended.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "player/build-flavour.h"

struct FeedPost {
    std::string name;
    std::string message;
    std::string link;
    std::string picture;
    bool operator==(const FeedPost&) const = default;
};

enum class LoginOutcome { loggedIn, loggedOut, failed, cancelled };

class SocialListener {
public:
    virtual ~SocialListener() = default;
    virtual void loginEvent(LoginOutcome outcome) = 0;
};

class SocialClient {
public:
    virtual ~SocialClient() = default;
    virtual void reportInstall(const std::string& /*appId*/) {}
    virtual void login(const std::string& /*appId*/, const std::vector<std::string>& /*permissions*/,
                       SocialListener& /*listener*/) {}
    virtual void request(const std::string& /*path*/, const std::string& /*method*/,
                         const std::map<std::string, std::string>& /*params*/) {}
};

// The `state` flag of a player who once connected, and its saving.
class SocialState {
public:
    virtual ~SocialState() = default;
    virtual bool didEnableFacebook() const { return enabled_; }
    virtual void setDidEnableFacebook() { enabled_ = true; }

private:
    bool enabled_ = false;
};

class Facebook : private SocialListener {
public:
    // The picture attached to every post (configuration).
    static constexpr const char* DEFAULT_IMAGE_URL = "https://prismora.example/images/post.png";

    // `appId` is a setting (none is built in).
    Facebook(SocialClient& client, SocialState& state, BuildFlavour flavour, std::string appId = {});

    bool deviceSupported() const { return deviceSupported_; }
    bool didLogin() const { return didLogin_; }

    void init();
    void login(std::function<void()> onSuccess, std::function<void()> onFailure);
    void publish(const FeedPost& post);

private:
    void loginEvent(LoginOutcome outcome) override;

    SocialClient& client_;
    SocialState& state_;
    std::string appId_;
    bool deviceSupported_;
    bool didLogin_ = false;
    std::function<void()> successCallback_;
    std::function<void()> failureCallback_;
};

class LocalSocialNetwork : public SocialClient {
public:
    struct Login {
        std::vector<std::string> permissions;
    };
    struct Request {
        std::string path;
        std::string method;
        std::map<std::string, std::string> params;
    };

    void reportInstall(const std::string& appId) override;
    void login(const std::string& appId, const std::vector<std::string>& permissions,
               SocialListener& listener) override;
    void request(const std::string& path, const std::string& method,
                 const std::map<std::string, std::string>& params) override;

    // Ends the pending login; false when none is pending.
    bool answerLogin(LoginOutcome outcome);
    bool loginPending() const { return pending_ != nullptr; }

    int installReports() const { return installs_; }
    const std::vector<Login>& logins() const { return logins_; }
    const std::vector<Request>& requests() const { return requests_; }
    // The posts to the player's feed, in order.
    std::vector<FeedPost> posts() const;

private:
    int installs_ = 0;
    std::vector<Login> logins_;
    std::vector<Request> requests_;
    SocialListener* pending_ = nullptr;
};
