/*
 * Checks logging in, the silent login at start and posting to the feed, against a network that
 * records requests and answers a login when the test tells it to. A login thus has two halves, the
 * request and answerLogin, and callbacks are counted after the second. The saved state links the
 * tests: a successful login marks it, and a marked state makes init log in by itself.
 */
#include "player/facebook.h"

#include <gtest/gtest.h>

namespace {

// Counts calls rather than changes, so saving a flag that was already set would show up too.
struct CountingState : SocialState {
    void setDidEnableFacebook() override {
        SocialState::setDidEnableFacebook();
        ++saves;
    }
    int saves = 0;
};

// The network and state are handed to facebook's constructor, so they must stay declared before
// it.
struct SocialWorld {
    explicit SocialWorld(BuildFlavour flavour) : facebook(network, state, flavour, "123456789012345") {}
    LocalSocialNetwork network;
    CountingState state;
    Facebook facebook;
    int successes = 0;
    int failures = 0;
    void login() {
        facebook.login([this] { ++successes; }, [this] { ++failures; });
    }
};

const FeedPost kPost{"Prismora", "I reached level 3 and achieved a score of 900 playing Prismora.",
                     "https://store.example/prismora", Facebook::DEFAULT_IMAGE_URL};

TEST(Facebook, WhereTheNetworkIsMissingNothingIsAskedOrAnswered) {
    for (BuildFlavour flavour : {BuildFlavour::desktop, BuildFlavour::amazon}) {
        SocialWorld w(flavour);
        // Marked as connected, a supported build would log in silently at init. The empty login
        // list below therefore comes from the build, not from a player who never connected.
        w.state.setDidEnableFacebook();
        w.facebook.init();
        w.login();
        w.facebook.publish(kPost);
        EXPECT_FALSE(w.facebook.deviceSupported());
        EXPECT_EQ(w.network.installReports(), 0);
        EXPECT_TRUE(w.network.logins().empty());
        EXPECT_TRUE(w.network.requests().empty());
        EXPECT_FALSE(w.network.answerLogin(LoginOutcome::loggedIn));
        EXPECT_EQ(w.successes + w.failures, 0);
    }
}

TEST(Facebook, ALoginAsksToPostAndItsAnswerCallsOneCallbackOnce) {
    struct Case {
        LoginOutcome outcome;
        int successes, failures;
        bool enabled;
    };
    // Cancelling counts as a failure: it runs the failure callback and leaves the state unmarked,
    // so the next start will not try a silent login.
    for (const Case& c : {Case{LoginOutcome::loggedIn, 1, 0, true}, Case{LoginOutcome::failed, 0, 1, false},
                          Case{LoginOutcome::cancelled, 0, 1, false}}) {
        SocialWorld w(BuildFlavour::android);
        w.facebook.init();
        EXPECT_EQ(w.network.installReports(), 1);
        EXPECT_TRUE(w.network.logins().empty());  // never connected: no silent login
        w.login();
        ASSERT_EQ(w.network.logins().size(), 1u);
        EXPECT_EQ(w.network.logins()[0].permissions, (std::vector<std::string>{"email", "publish_actions"}));
        EXPECT_TRUE(w.network.answerLogin(c.outcome));
        EXPECT_EQ(w.successes, c.successes);
        EXPECT_EQ(w.failures, c.failures);
        EXPECT_EQ(w.state.didEnableFacebook(), c.enabled);
        EXPECT_EQ(w.state.saves, c.enabled ? 1 : 0);
        EXPECT_EQ(w.facebook.didLogin(), c.enabled);
        // The login has been answered, so a second answer finds nothing pending and is refused.
        EXPECT_FALSE(w.network.answerLogin(c.outcome));
    }
}

TEST(Facebook, ASecondLoginReplacesTheCallbacksOfTheFirst) {
    SocialWorld w(BuildFlavour::iOS);
    int first = 0;
    // Both callbacks raise the same counter, so a call to either one would be noticed.
    w.facebook.login([&] { ++first; }, [&] { ++first; });
    w.login();
    w.network.answerLogin(LoginOutcome::loggedIn);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(w.successes, 1);
    // A later login event (the silent one, a logout) calls nothing left over.
    w.facebook.init();
    // The earlier success marked the state, so init has asked for a silent login. Its failure must
    // not reach the old failure callback, and the sum stays at 1.
    w.network.answerLogin(LoginOutcome::failed);
    EXPECT_EQ(first + w.successes + w.failures, 1);
}

TEST(Facebook, APlayerWhoConnectedOnceIsLoggedInSilentlyAtStart) {
    SocialWorld w(BuildFlavour::iOS);
    w.state.setDidEnableFacebook();
    w.facebook.init();
    ASSERT_EQ(w.network.logins().size(), 1u);
    // A silent login asks for no permissions, unlike the player's own, which asks for email and
    // publish_actions.
    EXPECT_TRUE(w.network.logins()[0].permissions.empty());
    w.network.answerLogin(LoginOutcome::loggedIn);
    EXPECT_TRUE(w.facebook.didLogin());
    EXPECT_EQ(w.successes + w.failures, 0);
    EXPECT_EQ(w.state.saves, 1);  // the test's own; nothing saved again
    // With null callbacks the answer has nothing to call, yet it must still update didLogin.
    w.facebook.login(nullptr, nullptr);
    w.network.answerLogin(LoginOutcome::loggedOut);
    EXPECT_FALSE(w.facebook.didLogin());
}

TEST(Facebook, APostGoesToTheFeedWithItsFieldsAlsoWithoutALogin) {
    SocialWorld w(BuildFlavour::iOS);
    // Neither init nor login has run, so the post cannot depend on them.
    w.facebook.publish(kPost);
    ASSERT_EQ(w.network.requests().size(), 1u);
    const auto& request = w.network.requests()[0];
    EXPECT_EQ(request.path, "me/feed");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.params.at("message"), kPost.message);
    EXPECT_EQ(request.params.at("link"), kPost.link);
    // Comparing the whole post also covers the fields not checked one by one above.
    EXPECT_EQ(w.network.posts(), std::vector<FeedPost>{kPost});
}

}  // namespace
