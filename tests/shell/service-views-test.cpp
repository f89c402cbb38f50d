// The game service's own views over the menu: the leaderboard with each
// mode's best score and the achievements with their state and progress,
// opened by the menu's buttons and closed by their close button or the
// back key.
#include <fstream>

#include "platform/text.h"
#include "platform/widget-scroll-view.h"
#include "shell-fixture.h"
#include "shell/service-views.h"

namespace {

// The texts a dialog shows, in drawing order (its scroll view's included).
void collectTexts(const engine::Group& group, std::vector<std::string>& out) {
    // Walks depth first and appends to `out`, so a nested group's texts come where that group
    // stands among its siblings. The tests rely on this order when they compare whole lists.
    for (const auto& child : group.children()) {
        if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) out.push_back(text->text());
        if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) collectTexts(*inner, out);
    }
}

class ServiceViews : public ShellTest {
protected:
    // A player with scores and counters from earlier runs.
    void startWithRecords() {
        // The three documents are written before makeApp(), so that the new app finds them when
        // startToMenu() starts it. They hold JSON whatever their extension says.
        std::ofstream(dir / "state-data.lua") << R"({"showedWelcome": true, )" << kTodaysGiftGiven << "}";
        // Scores are keyed by the mode's number as a string. Mode 1 is left out on purpose, to
        // have one mode without a score. The unlocked achievement is stored by its desktop id,
        // which matches the flavour makeApp() uses by default.
        std::ofstream(dir / "game-services.json")
            << R"({"scores": {"0": 1234567, "2": 800}, "achievements": [")" +
                   gameServiceIds(BuildFlavour::desktop).achievements[ACHIEVEMENT_ID_REACHED_LEVEL_10] + R"("]})";
        std::ofstream(dir / "audit-data.lua") << R"({"maxLevelReached": 12, "levelsPlayed": 37})";
        makeApp();
        startToMenu();
    }
    // Needs an open dialog, since the top one is dereferenced without a check; call it after the
    // press and the wait.
    std::vector<std::string> shownTexts() {
        std::vector<std::string> out;
        collectTexts(*app->dialogHandler().getTopDialog()->group, out);
        return out;
    }
};

TEST_F(ServiceViews, TheLeaderboardShowsEachModesBestScore) {
    startWithRecords();
    ASSERT_TRUE(app->press("leaderboard"));
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"leaderboard"});
    // The title comes first, then each mode's name followed by its score. Panic has no saved score
    // and shows "-".
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Leaderboard", "Tumbrix", "1,234,567", "Panic", "-", "Frenzy", "800"}));
}

TEST_F(ServiceViews, EachAchievementShowsWhetherItIsUnlockedAndHowFarItsCounterIs) {
    startWithRecords();
    const auto lines = achievementLines(app->services().sgs, app->services().gameService, app->context().text);
    ASSERT_EQ(lines.size(), achievementTable().size());
    struct Case {
        AchievementId key;
        bool unlocked;
        const char* progress;
    };
    // A counter past its goal is cut to it: level 12 reads "10 / 10" for the first level goal but
    // "12 / 20" for the next. The saved best score of 1,234,567 does not feed the million points
    // line, which stays at 0. An empty progress stands for an achievement that shows no counter.
    for (const Case& c :
         {Case{ACHIEVEMENT_ID_PLAYED_FRENZY_MODE, false, ""}, Case{ACHIEVEMENT_ID_REACHED_LEVEL_10, true, "10 / 10"},
          Case{ACHIEVEMENT_ID_REACHED_LEVEL_20, false, "12 / 20"},
          Case{ACHIEVEMENT_ID_PLAYED_50_LEVELS, false, "37 / 50"},
          Case{ACHIEVEMENT_ID_ACHIEVING_1_MIL_POINTS, false, "0 / 1,000,000"},
          Case{ACHIEVEMENT_ID_SURVIVING_VIRUS, false, ""}}) {
        // The lines are in the table's order, so an achievement's key is also its index in both.
        const AchievementLine& line = lines[static_cast<std::size_t>(c.key)];
        SCOPED_TRACE(line.title);
        EXPECT_EQ(line.title, achievementTable()[static_cast<std::size_t>(c.key)].title);
        EXPECT_EQ(line.unlocked, c.unlocked);
        EXPECT_EQ(line.progress, c.progress);
    }
    ASSERT_TRUE(app->press("achievements"));
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"achievements"});
    const auto texts = shownTexts();
    EXPECT_EQ(texts.front(), "Achievements");
    for (const AchievementLine& line : lines) {
        // Only presence is checked here, not the place in the list, because the dialog adds texts
        // of its own around the lines.
        EXPECT_NE(std::find(texts.begin(), texts.end(), line.title), texts.end()) << line.title;
        if (!line.progress.empty()) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), line.progress), texts.end()) << line.progress;
        }
    }
}

TEST_F(ServiceViews, AViewClosesByItsCloseButtonOrTheBackKeyAndTheMenuGoesOn) {
    startWithRecords();
    for (const char* view : {"leaderboard", "achievements"}) {
        // The four rounds share one app, so each also shows that the close before it left the menu
        // able to open a view again.
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(view) + (byKey ? " back key" : " close"));
            ASSERT_TRUE(app->press(view));
            eng->advance(400);
            ASSERT_EQ(dialogs(), std::vector<std::string>{view});
            if (byKey) {
                backKey();
            } else {
                ASSERT_TRUE(app->press("close"));
            }
            // The overlay needs time to go away; its state is null only after this wait.
            eng->advance(400);
            EXPECT_EQ(app->overlayState(), nullptr);
            EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
        }
    }
}

TEST_F(ServiceViews, TheAchievementsListScrollsAViewAtATimeWithinItsEnds) {
    startWithRecords();
    ASSERT_TRUE(app->press("achievements"));
    eng->advance(400);
    // The button can still be pressed at the top, where the press has no effect: the position read
    // below is still 0.
    ASSERT_TRUE(app->press("list-up"));  // already at the top
    // Looks among the dialog's direct children only. The raw pointer stays usable because the
    // dialog's group keeps the view while it is open.
    auto* list = [&]() -> engine::ScrollView* {
        for (const auto& child : app->dialogHandler().getTopDialog()->group->children())
            if (auto view = std::dynamic_pointer_cast<engine::ScrollView>(child)) return view.get();
        return nullptr;
    }();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->scrollPosition(), 0);
    ASSERT_TRUE(app->press("list-down"));
    // Positions run from 0 at the top down to the negative minScrollPosition() at the bottom.
    EXPECT_LT(list->scrollPosition(), 0);
    // More presses than the list needs, so the last ones push against the end; the position must
    // stop exactly there.
    for (int i = 0; i < 10; ++i) app->press("list-down");
    EXPECT_EQ(list->scrollPosition(), list->minScrollPosition());
    EXPECT_LT(list->minScrollPosition(), -500);  // 27 lines do not fit one view
}

}  // namespace
