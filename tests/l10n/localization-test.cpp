// Localization: the language chosen at start and switched, the lookup and
// its fallbacks, the fonts and the thousands separator of each language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "l10n-support.h"
#include "platform/files.h"
#include "platform/log.h"
#include "shell/game-dialogs.h"
#include "shell/localization.h"

namespace {

// Gives each test its own directory, log and document store, and builds the Localization on demand
// through make(), so a test can prepare the saved state or another resource folder first.
class LocalizationTest : public ::testing::Test {
protected:
    // The process id and a random number keep test processes running at the same time out of each
    // other's files. The "documents" folder is created here because the store is constructed on it
    // right afterwards.
    static std::filesystem::path freshDir() {
        std::random_device rd;
        auto fresh = std::filesystem::temp_directory_path() /
                     ("prismora-l10n-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(fresh / "documents");
        return fresh;
    }
    void SetUp() override {
        // Captured lines are what the tests count and inspect through log.lines(); the empty sink
        // keeps them out of the test output.
        log.capture(true);
        log.setSink([](std::string_view) {});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Each call replaces the resource reader and destroys the one given to an earlier
    // Localization, so a test that calls make() again goes on with the new object only. The sheet
    // callback draws nothing; it notes the requested code in sheets.
    Localization make(const std::filesystem::path& resourceRoot = art::builtAssetsRoot()) {
        resources = std::make_unique<engine::ResourceReader>(resourceRoot);
        return Localization({.state = state,
                             .data = data,
                             .resources = *resources,
                             .log = log,
                             .loadLocalizedSheet = [this](std::string_view code) { sheets.emplace_back(code); }});
    }
    // Reads back through the document store rather than looking at the state member, so it shows
    // what was really written; empty when nothing has been saved.
    std::optional<Record> savedState() { return data.loadState(); }

    // Members are constructed in the order declared: the store needs the directory, and data needs
    // both the store and the log. Keep that order when adding members.
    std::filesystem::path dir = freshDir();
    engine::Log log;
    engine::DocumentStore store{dir / "documents"};
    GameData data{store, log};
    Record state = Record::object();
    std::unique_ptr<engine::ResourceReader> resources;
    std::vector<std::string> sheets;
};

// Covers letter case ("EN" with "us"), countries that do not matter ("de" with "AT"), and
// languages without a match, such as "pt", which end at en_us. A full code is not a locale
// language: "en_gb" with no country also gives en_us.
TEST_F(LocalizationTest, ChoosesFromTheLocaleWhenNothingIsSaved) {
    struct Case {
        const char* language;
        const char* country;
        const char* code;
    } cases[] = {
        {"en", "AU", "en_us"}, {"en", "GB", "en_gb"},  {"EN", "us", "en_us"}, {"en", "", "en_us"},
        {"pt", "BR", "en_us"}, {"ja", "JP", "ja"},     {"ZH", "CN", "zh"},    {"vi", "VN", "vi"},
        {"de", "AT", "de"},    {"en_gb", "", "en_us"}, {"", "", "en_us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.country);
        // Starts from an empty record, or the language chosen for the previous case would win over
        // this locale.
        state = Record::object();
        Localization l10n = make();
        l10n.init(c.language, c.country);
        EXPECT_EQ(l10n.language(), c.code);
        // The choice is saved: from now on it wins over the locale.
        ASSERT_TRUE(savedState());
        // The document of the previous case is still on disk, so its mere presence proves little;
        // the code in it must be that of this case.
        EXPECT_EQ((*savedState())["selectedLanguage"], c.code);
    }
}

TEST_F(LocalizationTest, SavedCodeWinsAndABadOneCountsAsAbsent) {
    state["selectedLanguage"] = "fr";
    Localization l10n = make();
    // The locale differs from the saved code on purpose, so "fr" can only come from the record.
    l10n.init("ja", "JP");
    EXPECT_EQ(l10n.language(), "fr");
    EXPECT_EQ(l10n.lookup("Game Over!"), "Partie terminée !");
    EXPECT_TRUE(log.lines().empty());

    // A code from a damaged or foreign record: never a path, a file name or
    // a font; one log line, the code quoted so it cannot forge lines.
    for (Record bad : {Record("pt"), Record("../../etc/passwd"), Record("fr\nERROR: forged line"), Record(7)}) {
        SCOPED_TRACE(bad.dump());
        // Log and sheets are emptied for each bad value, so the exact counts below belong to this
        // value alone.
        log.clear();
        sheets.clear();
        state = Record::object();
        state["selectedLanguage"] = bad;
        Localization again = make();
        again.init("de", "DE");
        // With the saved value rejected, the choice falls to the locale as if nothing were saved,
        // and the sheet and the saved record follow that choice.
        EXPECT_EQ(again.language(), "de");
        EXPECT_EQ(sheets, std::vector<std::string>{"de"});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
        EXPECT_EQ((*savedState())["selectedLanguage"], "de");
    }
    // The log still holds the line of the last value, the number 7, which is rejected for its type
    // and not for being an unknown code.
    EXPECT_NE(log.lines()[0].find("of the wrong type"), std::string::npos);
}

// Three sources disagree here: the record says "it", the locale en_us and the forced code "vi".
// The forced one wins and neither the record in memory nor the store is touched.
TEST_F(LocalizationTest, ForcedCodeIsUsedForTheRunWithoutBeingSaved) {
    state["selectedLanguage"] = "it";
    Localization l10n = make();
    l10n.init("en", "US", std::string("vi"));
    EXPECT_EQ(l10n.language(), "vi");
    EXPECT_EQ(state["selectedLanguage"], "it");
    // The test put "it" only into the record in memory, so any document found here would have been
    // written by init().
    EXPECT_FALSE(savedState());
}

TEST_F(LocalizationTest, SelectingALanguageSwitchesTextsFontsSheetAndSavedChoice) {
    Localization l10n = make();
    // No language is set until init() or selectLanguage() runs, yet lookup() can already be called
    // and returns its argument.
    EXPECT_EQ(l10n.language(), std::nullopt);
    EXPECT_EQ(l10n.lookup("Game Over!"), "Game Over!");  // before init: English
    l10n.init("en", "US");
    ASSERT_TRUE(l10n.selectLanguage("ja"));
    EXPECT_EQ(l10n.lookup("Game Over!"), "ゲームオーバー！");
    EXPECT_EQ(l10n.getTextFont(), "DroidSansFallback.ttf");
    EXPECT_EQ((*savedState())["selectedLanguage"], "ja");
    // One sheet request per language change, in order: en_us from init(), then ja from the
    // selection. The outer parentheses keep the comma in the list from splitting the macro's
    // arguments.
    EXPECT_EQ(sheets, (std::vector<std::string>{"en_us", "ja"}));

    // A code outside the list changes nothing at all.
    for (const char* bad : {"jp", "JA", "", "ja ", "en", "fr/../de"}) {
        SCOPED_TRACE(bad);
        // Selection compares codes exactly: "JA" and "ja " are refused although init() accepts a
        // locale in capitals. "en" is refused too, since the English codes carry a country.
        EXPECT_FALSE(l10n.selectLanguage(bad));
        EXPECT_EQ(l10n.language(), "ja");
        EXPECT_EQ(l10n.lookup("Game Over!"), "ゲームオーバー！");
        EXPECT_EQ((*savedState())["selectedLanguage"], "ja");
        // The count stays at the two earlier requests, so a refused code has not reloaded the
        // current sheet either.
        EXPECT_EQ(sheets.size(), 2u);
    }
    ASSERT_TRUE(l10n.selectLanguage("en_gb"));
    EXPECT_EQ(l10n.lookup("Game Over!"), "Game Over!");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LocalizationTest, LookupFallsBackToEnglish) {
    Localization l10n = make();
    l10n.init("fr", "FR");
    // The "&nbsp;" is part of the key and must come back in the translation, because callers join
    // the text to what follows it.
    EXPECT_EQ(l10n.lookup("Points scored:&nbsp;"), "Points marqués :&nbsp;");
    // Texts the catalogue lacks, markup and placeholders included.
    EXPECT_EQ(l10n.lookup("Not a text of the game %s&nbsp;<br/>"), "Not a text of the game %s&nbsp;<br/>");
    // The empty text is the empty text, never the catalogue's header.
    EXPECT_EQ(l10n.lookup(""), "");
    EXPECT_TRUE(l10n.textBundle().catalogue().contains(""));
}

TEST_F(LocalizationTest, MissingOrDamagedCatalogueLeavesEnglishWithOneLogLine) {
    // A separate resource folder inside the test's directory, holding only the catalogues written
    // below; TearDown removes it with the rest.
    const auto root = dir / "resources";
    std::filesystem::create_directories(root / "strings");
    std::string damaged = readFixture("sample-le.mo");
    // In a .mo file the revision follows the four-byte magic number. In this little-endian file
    // byte 4 is its lowest byte, so setting it to 1 changes the revision and leaves the magic
    // number intact.
    damaged[4] = 1;  // revision 1
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // any catalogue is read.
    std::ofstream(root / "strings" / "de.mo", std::ios::binary) << damaged;
    std::ofstream(root / "strings" / "fr.mo", std::ios::binary) << readFixture("sample-be.mo");
    Localization l10n = make(root);
    // Two kinds of failure: "de" has a file that cannot be used, "it" has no file at all.
    for (const char* code : {"de", "it"}) {
        SCOPED_TRACE(code);
        log.clear();
        // A failed catalogue does not fail the selection: the call returns true and the language
        // changes, while the texts stay English.
        ASSERT_TRUE(l10n.selectLanguage(code));
        EXPECT_EQ(l10n.language(), code);
        EXPECT_EQ(l10n.lookup("Game Over!"), "Game Over!");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("strings/" + std::string(code) + ".mo"), std::string::npos);
    }
    // Only the line for "it", the last code of the loop, is left in the log here, hence the
    // message for an absent file.
    EXPECT_NE(log.lines()[0].find("no such catalogue"), std::string::npos);
    log.clear();
    // Also shows that the earlier failures leave nothing behind: the same object loads the next
    // catalogue and translates again.
    ASSERT_TRUE(l10n.selectLanguage("fr"));  // a good big-endian catalogue
    EXPECT_EQ(l10n.lookup("Game Over!"), "Partie terminée !");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LocalizationTest, FontsAndThousandsSeparatorPerLanguage) {
    struct Case {
        const char* code;
        const char* title;
        const char* bonus;
        const char* million;
    } cases[] = {
        {"en_gb", "arial-rounded.ttf", "VeraMono.ttf", "1,234,567"},
        {"en_us", "arial-rounded.ttf", "VeraMono.ttf", "1,234,567"},
        {"fr", "arial-rounded.ttf", "VeraMono.ttf", "1234567"},
        {"de", "arial-rounded.ttf", "VeraMono.ttf", "1.234.567"},
        {"it", "arial-rounded.ttf", "VeraMono.ttf", "1.234.567"},
        {"es", "arial-rounded.ttf", "VeraMono.ttf", "1.234.567"},
        {"vi", "DejaVuSans.ttf", "DejaVuSans.ttf", "1,234,567"},
        {"zh", "DroidSansFallback.ttf", "DroidSansFallback.ttf", "1,234,567"},
        {"ja", "DroidSansFallback.ttf", "DroidSansFallback.ttf", "1,234,567"},
    };
    // One object goes through all the languages without init(), so each selection must replace the
    // fonts and the separator of the one before.
    Localization l10n = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(l10n.selectLanguage(c.code));
        EXPECT_EQ(l10n.getTitleFont(), c.title);
        // Title and text share one font in each of these languages, so the title column serves for
        // both checks.
        EXPECT_EQ(l10n.getTextFont(), c.title);
        EXPECT_EQ(l10n.getBonusFont(), c.bonus);
        EXPECT_EQ(l10n.getFontSizeScale(), 1);
        EXPECT_EQ(l10n.commaVvalue(1234567), c.million);
        EXPECT_EQ(l10n.commaValue(1234567), c.million);
    }
    ASSERT_TRUE(l10n.selectLanguage("de"));
    // Digits are grouped in threes from the right: 999 has no full group to split off, 1000 is the
    // first value to get a separator. The minus sign is not counted as a digit, so -1234567
    // becomes -1.234.567.
    EXPECT_EQ(l10n.commaVvalue(999), "999");
    EXPECT_EQ(l10n.commaVvalue(1000), "1.000");
    EXPECT_EQ(l10n.commaVvalue(-1234567), "-1.234.567");
    EXPECT_EQ(l10n.commaVvalue(0), "0");
}

TEST_F(LocalizationTest, EnergyMessagesAreWhollyInTheLanguage) {
    // The words after the time were English in every language; they are
    // looked up now, and the English message stays as it was.
    Localization l10n = make();
    l10n.init("en", "US");
    const std::string span = "<span style='color:rgb(1, 0.84, 0);'>";
    // The blanks are part of the expected text, two after "about" here, and "&nbsp;" with other
    // spacing in the replay message below. The time stands inside the coloured span, between the
    // two looked-up parts.
    EXPECT_NE(noEnergyText(l10n, "40 seconds").find("You have about  " + span + "40 seconds</span> to go... "),
              std::string::npos);
    // With an energy of 0 the replay text speaks of the time to wait; with 3, as in the last check
    // of this test, it gives the number left.
    EXPECT_NE(
        replayText(l10n, 0, "5 minutes").find("You have about &nbsp; " + span + "5 minutes </span>  to go... &nbsp;"),
        std::string::npos);
    ASSERT_TRUE(l10n.selectLanguage("fr"));
    for (const std::string& text : {noEnergyText(l10n, "40 secondes"), replayText(l10n, 0, "40 secondes")}) {
        SCOPED_TRACE(text);
        // Looks for the English ending as well as the French one, since a message with only its
        // first half translated would pass the other checks.
        EXPECT_EQ(text.find("to go"), std::string::npos);
        EXPECT_NE(text.find("Encore environ"), std::string::npos);
        EXPECT_NE(text.find("40 secondes"), std::string::npos);
        EXPECT_NE(text.find("à attendre..."), std::string::npos);
    }
    EXPECT_NE(replayText(l10n, 3, "").find("Il vous reste&nbsp; " + span + "3</span> &nbsp; éclairs d'énergie."),
              std::string::npos);
}

// The constructor's flag chooses between the two ways of naming a font: false maps a known file to
// its family name and an unknown file to an empty string, true hands the file name back.
TEST(GameFontTest, FamilyNamesElseTheFileOnAndroid) {
    const GameFont desktop(false), android(true);
    EXPECT_EQ(desktop.getFontName("arial-rounded.ttf"), "Arial Rounded MT Bold");
    EXPECT_EQ(desktop.getFontName("VeraMoBd.ttf"), "Bitstream Vera Sans Mono Bold");
    EXPECT_EQ(desktop.getFontName("DroidSansFallback.ttf"), "Droid Sans Fallback");
    EXPECT_EQ(desktop.getFontName("Comic.ttf"), "");
    EXPECT_EQ(android.getFontName("arial-rounded.ttf"), "arial-rounded.ttf");
}

TEST(LogQuoting, ControlCharactersQuotesAndLengthAreTamed) {
    EXPECT_EQ(quotedForLog("fr"), "\"fr\"");
    // The newline becomes the four characters \x0a, the quote and the backslash each gain a
    // backslash, and the result stays on one line between its outer quotes.
    EXPECT_EQ(quotedForLog("a\nb\"c\\"), "\"a\\x0ab\\\"c\\\\\"");
    // Of 40 characters 32 are kept, and the dots stand outside the closing quote, so they cannot
    // be taken for part of the value.
    EXPECT_EQ(quotedForLog(std::string(40, 'x')), "\"" + std::string(32, 'x') + "\"...");
    // Bytes outside ASCII are escaped one by one in lowercase hex, so this single three-byte
    // character gives three escapes.
    EXPECT_EQ(quotedForLog("\xE2\x80\xA8"), "\"\\xe2\\x80\\xa8\"");  // a Unicode line separator
}

}  // namespace
