#include <functional>
#include <string>
#include <vector>

#include "art/sheet-library.h"
#include "shell-fixture.h"
#include "shell/info-dialogs.h"

namespace {

using InfoDialogs = ShellTest;

// Yes and No each close the question (and its overlay) before their answer
// runs, and run only their own answer, once.
TEST_F(InfoDialogs, YesAndNoCloseTheQuestionThenRunTheirAnswer) {
    for (const std::string button : {"yes", "no"}) {
        SCOPED_TRACE(button);
        makeApp();
        startToMenu();
        std::vector<std::string> answers;
        auto record = std::make_shared<ModalRecord>();
        record->title = "Free Stars";
        record->text = "Watch a video to earn 5 Stars?";
        record->onConfirmedYes = [&] { answers.push_back("yes " + std::to_string(dialogs().size())); };
        record->onConfirmedNo = [&] { answers.push_back("no " + std::to_string(dialogs().size())); };
        openDialog("yesNo", record);
        EXPECT_EQ(dialogs(), std::vector<std::string>{"yesNo"});
        // The question has no close button: the back key leaves it open.
        backKey();
        EXPECT_EQ(dialogs(), std::vector<std::string>{"yesNo"});
        ASSERT_TRUE(app->press(button));
        EXPECT_EQ(answers, std::vector<std::string>{button + " 0"});
        EXPECT_FALSE(app->press(button));
        eng->advance(400);
        EXPECT_EQ(app->overlayState(), nullptr);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(InfoDialogs, AYesNoWithoutAnswersOrTextJustCloses) {
    startToMenu();
    openDialog("yesNo");
    ASSERT_TRUE(app->press("yes"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
}

// Each flag selects its own language (the two English flags apart), logs it,
// lets the opener rebuild and closes the picker.
TEST_F(InfoDialogs, EachFlagSelectsItsLanguage) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"english", "en_gb"}, {"american", "en_us"}, {"japanese", "ja"}, {"vietnamese", "vi"}, {"german", "de"}};
    for (const auto& [flag, code] : cases) {
        SCOPED_TRACE(flag);
        makeApp();
        startToMenu();
        int rebuilt = 0;
        auto record = std::make_shared<ModalRecord>();
        record->title = "Select Language";
        record->onSelectedLanguage = [&] {
            // The language is in place when the opener rebuilds.
            EXPECT_EQ(app->localization().language(), code);
            ++rebuilt;
        };
        openDialog("selectLanguage", record);
        EXPECT_EQ(dialogs(), std::vector<std::string>{"selectLanguage"});
        ASSERT_TRUE(app->press(flag));
        EXPECT_EQ(app->localization().language(), code);
        EXPECT_EQ(rebuilt, 1);
        EXPECT_EQ(app->services().analyticsLog.eventIds().back(), "language:" + code);
        eng->advance(400);
        EXPECT_EQ(app->overlayState(), nullptr);
    }
}

TEST_F(InfoDialogs, TheMenusGlobeOpensThePickerAndItsChoiceIsKept) {
    resourceDir = art::builtAssetsRoot();  // with the catalogues
    makeApp();
    startToMenu();
    ASSERT_TRUE(app->press("globe"));
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"selectLanguage"});
    ASSERT_TRUE(app->press("japanese"));
    eng->advance(400);
    EXPECT_EQ(app->localization().language(), "ja");
    EXPECT_EQ(app->context().text.lookup("About Prismora"), "Prismoraについて");
    // The close button leaves the language as it was.
    ASSERT_TRUE(app->press("globe"));
    eng->advance(400);
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
    EXPECT_EQ(app->localization().language(), "ja");
}

// The credits' links open their addresses through the engine's opener and
// keep the credits open; the close button and the back key close them.
TEST_F(InfoDialogs, TheCreditsLinksOpenTheirAddresses) {
    startToMenu();
    std::vector<std::string> opened;
    eng->urls().setHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(app->press("credits"));
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"credits"});
    EXPECT_TRUE(app->dialogHandler().getTopDialog()->params->isLargeBoard);
    for (const char* link : {"website", "facebook", "twitter", "likePrismora"}) ASSERT_TRUE(app->press(link)) << link;
    const AppSettings& settings = app->context().app;
    EXPECT_EQ(opened, (std::vector<std::string>{settings.talivenUrl, settings.fbUrl, settings.twitterUrl,
                                                settings.fbPrismoraUrl}));
    EXPECT_EQ(dialogs(), std::vector<std::string>{"credits"});
    EXPECT_TRUE(backKey());
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
}

}  // namespace
