// The help pages: the mode descriptions over the game modes, the game help
// over the pause dialog, the first game's mode help over the game screen,
// and closing each back to where the player was.
#include "art/sheet-library.h"
#include "board/game-context.h"
#include "levels/level-manager.h"
#include "shell-fixture.h"
#include "shell/controller-session.h"
#include "shell/help-handler.h"

namespace {

using Help = ShellTest;

// Checks the texts without an app. The modes 7 and -1 lie outside those named above them and must
// fall back to the tumbrix page.
TEST(HelpTexts, EachModeHasItsTitleAndThreeParagraphsApartByOneEmptyLine) {
    const EnglishText text;
    const struct {
        GameMode mode;
        const char* title;
        const char* first;
    } cases[] = {
        {GameMode::GAME_MODE_60S, "Frenzy Mode", "Now is your chance"},
        {GameMode::GAME_MODE_RELAPSE, "Panic Mode", "DON'T panic!"},
        {GameMode::GAME_MODE_TUMBRIX, "Tumbrix Mode", "This is classic Tumbrix"},
        {static_cast<GameMode>(7), "Tumbrix Mode", "This is classic Tumbrix"},
        {static_cast<GameMode>(-1), "Tumbrix Mode", "This is classic Tumbrix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gameModeNumber(c.mode));
        const HelpEntry entry = modeDescription(c.mode, text);
        EXPECT_EQ(entry.title, c.title);
        // rfind from position 0 can match at the start alone, so this asks whether the text begins
        // with the phrase.
        EXPECT_EQ(entry.text.rfind(c.first, 0), 0u);
        // piece, empty line, piece, empty line, piece, and the closing break.
        std::vector<std::string> lines;
        // Each piece ends at a line break and what follows the last break is not collected.
        // "A\n\nB\n\nC\n" gives A, empty, B, empty, C, and start ends at 8, the length of the
        // text. The check on start therefore proves that the text closes with a break.
        std::size_t start = 0;
        for (std::size_t end; (end = entry.text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(entry.text.substr(start, end - start));
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(start, entry.text.size());
        EXPECT_TRUE(lines[1].empty());
        EXPECT_TRUE(lines[3].empty());
        EXPECT_FALSE(lines[0].empty() || lines[2].empty() || lines[4].empty());
    }
}

TEST(HelpTexts, TheGameHelpKeepsItsSectionsAndItemsInOrder) {
    const EnglishText text;
    const auto sections = gameHelpSections(text);
    std::vector<std::string> titles;
    for (const auto& s : sections) titles.push_back(s.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Game Play", "Bonus Points", "Energy", "Lucky Stars", "Power Ups", "Keys"}));
    // The power-ups section's five pieces, the catalogue's spelling kept.
    const std::string& powerUps = sections[4].text;
    EXPECT_NE(powerUps.find("reek havoc"), std::string::npos);
    EXPECT_NE(powerUps.find("into the the feeder"), std::string::npos);
    std::size_t breaks = 0;
    // Moves past both breaks of a find, so a pair is not counted twice. Five pieces have four gaps
    // between them.
    for (std::size_t at = 0; (at = powerUps.find("\n\n", at)) != std::string::npos; at += 2) ++breaks;
    EXPECT_EQ(breaks, 4u);
    const auto& ids = helpItemIds();
    // The order is pinned at places 0, 3, 16 and 23. An id put in or taken out between them moves
    // the later ones and fails here.
    ASSERT_EQ(ids.size(), 24u);
    EXPECT_EQ(ids.front(), BOMB_PIECE_VALUE);
    EXPECT_EQ(ids[3], VERTICAL_DESTROY_PIECE_VALUE);
    EXPECT_EQ(ids[16], LIGHTING_BALL_PIECE_VALUE);
    EXPECT_EQ(ids.back(), RESET_TIME_PIECE_VALUE);
}

TEST(HelpTexts, EveryIdButTheTwoModePagesOpensTheGameHelp) {
    EXPECT_EQ(helpPageOf("gameModeDesc"), HelpPage::modeDescription);
    EXPECT_EQ(helpPageOf("gameModeContext"), HelpPage::modeDescription);
    // The match is exact and minds the case, so "GAMEHELP" and the empty id take the same way as
    // any unknown one.
    for (const char* id : {"gameHelp", "", "credits", "GAMEHELP"}) EXPECT_EQ(helpPageOf(id), HelpPage::gameHelp);
}

TEST_F(Help, ThePauseHelpScrollsThroughEveryEntryAndClosesBackToThePause) {
    startToMenu();
    startGame("tumbrix");
    ASSERT_TRUE(gameScene()->press("pause"));
    eng->advance(400);
    ASSERT_TRUE(app->press("help"));
    EXPECT_EQ(app->services().analyticsLog.eventIds().back(), "Clicked:help");
    const Record page = app->helpHandler().state();
    ASSERT_TRUE(page.is_object());
    EXPECT_EQ(page["page"], "gameHelp");
    // Six sections and then the 24 items of helpItemIds.
    ASSERT_EQ(page["entries"].size(), 30u);
    EXPECT_EQ(page["entries"][0], "Game Play");
    EXPECT_EQ(page["entries"][5], "Keys");
    // A press scrolls by 244, so the page must reach more than two presses down. This makes sure
    // that the single press below is not cut short at the end.
    EXPECT_LT(page["minScroll"].get<double>(), -244.0 * 2);
    // The pause dialog stays open under the page and is merely hidden, which is how closing the
    // page can bring it back without opening it again.
    EXPECT_FALSE(app->dialogHandler().getTopDialog()->group->visible);
    // The pause dialog's own buttons wait under the page.
    EXPECT_FALSE(app->press("menu"));
    ASSERT_TRUE(app->press("help-down"));
    EXPECT_EQ(app->helpHandler().state()["scroll"], -244.0);
    ASSERT_TRUE(app->press("help-up"));
    EXPECT_EQ(app->helpHandler().state()["scroll"], 0.0);
    ASSERT_TRUE(app->press("close"));
    EXPECT_EQ(app->helpHandler().state(), nullptr);
    EXPECT_TRUE(app->dialogHandler().getTopDialog()->group->visible);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"pause"});
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), Record({{"target", "dialog"}, {"id", "pause"}}));
    // The back key closes a page over a dialog, and the pause shows again.
    ASSERT_TRUE(app->press("help"));
    EXPECT_TRUE(backKey());
    EXPECT_EQ(app->helpHandler().state(), nullptr);
    EXPECT_TRUE(app->dialogHandler().getTopDialog()->group->visible);
    // This is the pause dialog's own close, as the page is already gone. After its fade no overlay
    // is left.
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
}

TEST_F(Help, EachInformationButtonOpensItsModeOverTheGameModes) {
    startToMenu();
    openDialog("gameModes");
    const std::pair<const char*, const char*> cases[] = {
        {"info-frenzy", "Frenzy Mode"}, {"info-tumbrix", "Tumbrix Mode"}, {"info-panic", "Panic Mode"}};
    for (const auto& [button, title] : cases) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(app->press(button));
        const Record page = app->helpHandler().state();
        EXPECT_EQ(page["page"], "gameModeDesc");
        // A mode page has its title as its one entry, with no items after it.
        EXPECT_EQ(page["entries"], Record::array({title}));
        EXPECT_FALSE(app->dialogHandler().getTopDialog()->group->visible);
        ASSERT_TRUE(app->press("close"));
        EXPECT_TRUE(app->dialogHandler().getTopDialog()->group->visible);
        // The dialog must be the same one and visible again, or the next round would not find its
        // button.
        EXPECT_EQ(dialogs(), std::vector<std::string>{"gameModes"});
    }
}

TEST_F(Help, AnUnknownPageIdOpensTheGameHelpWithItsClose) {
    startToMenu();
    auto record = std::make_shared<ModalRecord>();
    record->target = "help";
    record->id = "noSuchPage";
    bool closed = false;
    // The page is opened as an overlay of its own, with no dialog under it, so the record's
    // callback tells of the close. It has run by the time the press returns, before the fade is
    // over.
    record->onClose = [&] { closed = true; };
    ASSERT_TRUE(app->context().openOverlay(record, OverlayStyle::dialog));
    eng->advance(400);
    EXPECT_EQ(app->helpHandler().state()["page"], "gameHelp");
    ASSERT_TRUE(app->press("close"));
    EXPECT_TRUE(closed);
    // A second close while the overlay fades does nothing.
    EXPECT_FALSE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
}

TEST_F(Help, TheGameHelpListsEveryItemWithItsIconAfterTheSections) {
    resourceDir = art::builtAssetsRoot();
    // The app is made again with the built art, because an icon needs a sheet with the frame it
    // names.
    makeApp();
    startToMenu();
    std::vector<int> asked;
    // Set before the page is opened, since the entries are asked for while it opens.
    app->helpHandler().setItemSource([&](int id) {
        asked.push_back(id);
        // One item the catalogue lacks is left out; one has a frame the
        // sheet does not, and keeps its texts without an icon.
        if (id == STAR_PIECE_VALUE) return HelpEntry{};
        return HelpEntry{"item " + std::to_string(id), "what it does",
                         id == GOLD_KEY_PIECE_VALUE ? "NO_SUCH_FRAME" : "BOMB"};
    });
    auto record = std::make_shared<ModalRecord>();
    record->target = "help";
    record->id = "gameHelp";
    ASSERT_TRUE(app->context().openOverlay(record, OverlayStyle::dialog));
    // Each id is asked for once and in the list's order, including the one that is then left out.
    EXPECT_EQ(asked, helpItemIds());
    const Record page = app->helpHandler().state();
    // Of the 24 items the star is left out, so 23 follow the six sections.
    ASSERT_EQ(page["entries"].size(), 6u + 23u);
    EXPECT_EQ(page["entries"][6], "item " + std::to_string(BOMB_PIECE_VALUE));
    EXPECT_EQ(page["entries"].back(), "item " + std::to_string(RESET_TIME_PIECE_VALUE));
    // One less than the items shown: the gold key's frame is not on the sheet, so it has its texts
    // alone.
    EXPECT_EQ(page["icons"], 22);
}

// Runs the real controller with the tutorial marked as shown but the mode helps not. The first
// game of a mode then meets its help and nothing else before it.
class HelpFlow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        markTutorialShown();
        makeApp();
        auto own = std::make_unique<ControllerSession>(app->context());
        // Taken before the move, which leaves own empty. The app owns the session from then on,
        // and this pointer is borrowed.
        controller = own.get();
        app->setGameSession(std::move(own));
    }
    ControllerSession* controller = nullptr;
};

TEST_F(HelpFlow, TheFirstGameOfAModeWaitsForItsHelpAndTheBackKeyLeavesItOpen) {
    startToMenu();
    startGame("panic");
    eng->advance(1500);
    const Record page = app->helpHandler().state();
    ASSERT_TRUE(page.is_object());
    EXPECT_EQ(page["page"], "gameModeContext");
    EXPECT_EQ(page["mode"], GameMode::GAME_MODE_RELAPSE);
    auto& feeder = controller->game()->controller.feeder();
    // The number of pieces fed while the help is open, the measure for whether the game waits.
    const auto fed = feeder.getNextPiecesList().length();
    // The key is taken, so it does not pass on to something else, yet the page stays open.
    EXPECT_TRUE(backKey());
    eng->advance(3000);
    EXPECT_TRUE(app->helpHandler().isOpen());
    // Three seconds without a new piece. The same three seconds after closing must bring some,
    // which shows that the wait was long enough to tell.
    EXPECT_EQ(feeder.getNextPiecesList().length(), fed);
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
    eng->advance(3000);
    EXPECT_GT(feeder.getNextPiecesList().length(), fed);
}

}  // namespace
