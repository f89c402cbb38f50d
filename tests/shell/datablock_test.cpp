// The shared image sheets and the effect sprites of datablock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "art/sheet-library.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "shell/datablock.h"
#include "shell/languages.h"

namespace {

// The seed is fixed so that the shuffled effect orders come out the same on each run; the line
// fire test expects two shuffles to differ. The resource folder holds the built art, so the paths,
// frame names and counts checked below are those of the real descriptors.
engine::EngineConfig builtArt() {
    engine::EngineConfig config;
    config.seed = 7;
    config.resourceDir = art::builtAssetsRoot();
    return config;
}

class DatablockTest : public ::testing::Test {
protected:
    // Capture is switched on before any test body runs, because several tests count the captured
    // lines or search them after their first load.
    DatablockTest() : engine(builtArt()), data(engine) { engine.log().capture(true); }
    // Must stay declared before data, which is constructed from it: members are built in this
    // order and destroyed in reverse, so the engine outlives the Datablock.
    engine::Engine engine;
    Datablock data;
};

// Constructing a Datablock loads nothing: the getters give null until a load call, so a screen has
// to load its sheets before it draws from them.
TEST_F(DatablockTest, FieldsAreAbsentUntilLoaded) {
    EXPECT_FALSE(data.commonSheet());
    EXPECT_FALSE(data.commonSheetInfo());
    EXPECT_FALSE(data.gameSheet());
    EXPECT_FALSE(data.localizedSheet());
    EXPECT_FALSE(data.wheelSheetInfo());
    EXPECT_FALSE(data.helpSheet());
}

// Common and game sheets: load once, drop the sheet only, rebuild from the same descriptor.
TEST_F(DatablockTest, HeldSheetsLoadOnceAndRebuildFromTheSameDescriptor) {
    // Pointers to the four member functions let one loop put both sheets through the same steps,
    // so a difference in how they load or unload shows as a failure with the path as its trace.
    struct Case {
        void (Datablock::*load)();
        void (Datablock::*unload)();
        const std::shared_ptr<const engine::ImageSheet>& (Datablock::*sheet)() const;
        const std::shared_ptr<const art::SheetInfo>& (Datablock::*info)() const;
        const char* path;
    };
    const Case cases[] = {
        {&Datablock::loadCommonAssets, &Datablock::unloadCommonAssets, &Datablock::commonSheet,
         &Datablock::commonSheetInfo, "images/game/common-assets.png"},
        {&Datablock::loadGameAssets, &Datablock::unloadGameAssets, &Datablock::gameSheet, &Datablock::gameSheetInfo,
         "images/game/game-assets.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        (data.*c.load)();
        // The getter returns a reference to the member, but const auto makes a copy. The copy
        // keeps the first sheet alive through the unload, so the rebuilt sheet cannot land at the
        // same address and the later pointer comparison means something.
        const auto sheet = (data.*c.sheet)();
        const auto info = (data.*c.info)();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(info);
        EXPECT_EQ(sheet->path(), c.path);
        EXPECT_GT(info->frameCount(), 0u);
        (data.*c.load)();
        // An equal pointer shows that a second load leaves the held sheet in place instead of
        // building another.
        EXPECT_EQ((data.*c.sheet)(), sheet);
        (data.*c.unload)();
        EXPECT_FALSE((data.*c.sheet)());
        EXPECT_EQ((data.*c.info)(), info);
        (data.*c.load)();
        const auto rebuilt = (data.*c.sheet)();
        EXPECT_NE(rebuilt, sheet);
        EXPECT_EQ((data.*c.info)(), info);
        // Built from the same record, both sheets describe the same frames.
        ASSERT_EQ(rebuilt->frameCount(), sheet->frameCount());
        // Frames are numbered from 1, so the loop runs up to and including the count; the cast
        // avoids comparing a signed with an unsigned number.
        for (int i = 1; i <= static_cast<int>(sheet->frameCount()); ++i) {
            EXPECT_EQ(rebuilt->frame(i)->x, sheet->frame(i)->x);
            EXPECT_EQ(rebuilt->frame(i)->contentWidth(), sheet->frame(i)->contentWidth());
        }
    }
}

// Unloading differs here from the common and game sheets: the descriptor getter is empty
// afterwards as well, not just the sheet getter.
TEST_F(DatablockTest, WheelAndHelpDropTheirDescriptorsToo) {
    data.loadHelpAssets();
    const auto help = data.helpSheet();
    data.loadWheelAssets();
    ASSERT_TRUE(data.wheelSheet());
    ASSERT_TRUE(help);
    // The wheel was loaded in between, so this second load also shows that the two sheets are held
    // separately and that neither load pushes the other out.
    data.loadHelpAssets();
    EXPECT_EQ(data.helpSheet(), help);
    // Copied before the unload clears the member, so that the descriptor found after the reload
    // can be compared with it.
    const auto helpInfo = data.helpSheetInfo();
    data.unloadHelpAssets();
    EXPECT_FALSE(data.helpSheet());
    EXPECT_FALSE(data.helpSheetInfo());
    data.loadHelpAssets();
    EXPECT_NE(data.helpSheet(), help);
    // The module loader keeps the descriptor for the run.
    EXPECT_EQ(data.helpSheetInfo(), helpInfo);
    data.unloadWheelAssets();
    EXPECT_FALSE(data.wheelSheet());
    EXPECT_FALSE(data.wheelSheetInfo());
}

// Both English codes share one file, and a missing code counts as English too. For the other
// languages the file is named after the code itself. The sheet is replaced on each pass with no
// unload between.
TEST_F(DatablockTest, LocalizedSheetFollowsTheInterfaceCode) {
    const std::pair<std::optional<std::string_view>, const char*> cases[] = {
        {"en_gb", "en"}, {"en_us", "en"}, {std::nullopt, "en"}, {"ja", "ja"}, {"zh", "zh"},
        {"fr", "fr"},    {"de", "de"},    {"it", "it"},         {"es", "es"}, {"vi", "vi"},
    };
    for (const auto& [code, file] : cases) {
        data.loadLocalizedAssets(code);
        ASSERT_TRUE(data.localizedSheet());
        EXPECT_EQ(data.localizedSheet()->path(), std::string("images/localized/") + file + ".png");
        EXPECT_EQ(data.localizedFileCode(), file);
        EXPECT_TRUE(data.localizedSheetInfo()->getFrameIndex("menu/PLAY_TEXT"));
    }
    // Checked once after all ten loads: a missing code is a normal case and must not log the
    // fallback line that an unknown code does.
    EXPECT_FALSE(engine.log().contains("no interface language"));
}

// A code has to match a known one exactly. Upper case, a trailing newline or an added extension is
// enough to miss, and so is "en", which names a file but is not an interface code. A miss selects
// the English file by its fixed name, so the text given never becomes part of a path.
TEST_F(DatablockTest, OtherCodesFallBackToEnglishAndNeverReachAPath) {
    for (const char* code : {"xx", "", "EN_GB", "en", "../../etc/passwd", "ja/../../x", "de.png", "en_gb\n"}) {
        SCOPED_TRACE(code);
        // Without this the fallback line of the previous code would satisfy the search for this
        // one.
        engine.log().clear();
        data.loadLocalizedAssets(code);
        ASSERT_TRUE(data.localizedSheet());
        EXPECT_EQ(data.localizedSheet()->path(), "images/localized/en.png");
        EXPECT_TRUE(data.localizedSheetInfo()->getFrameIndex("dialog/YES_BUTTON"));
        EXPECT_TRUE(engine.log().contains("no interface language"));
    }
    // The code is quoted into its one line: a newline in it forges no line.
    engine.log().clear();
    data.loadLocalizedAssets("fr\nERROR: forged");
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines()[0].find('\n'), std::string::npos);
    // In the log the newline appears as the four characters backslash, x, 0, a, inside the quotes;
    // the doubled backslash is C++ escaping.
    EXPECT_TRUE(engine.log().contains("\"fr\\x0aERROR: forged\""));
}

// Loading a language always rebuilds its sheet, even when the same one is already held, unlike the
// held sheets above. The descriptor is shared by both builds and stays after the unload, which
// drops the sheet alone.
TEST_F(DatablockTest, ReloadingTheSameLanguageBuildsANewSheet) {
    data.loadLocalizedAssets("de");
    const auto first = data.localizedSheet();
    const auto info = data.localizedSheetInfo();
    data.loadLocalizedAssets("de");
    EXPECT_NE(data.localizedSheet(), first);
    EXPECT_EQ(data.localizedSheetInfo(), info);
    data.unloadLocalizedAssets();
    EXPECT_FALSE(data.localizedSheet());
    EXPECT_EQ(data.localizedSheetInfo(), info);
}

TEST_F(DatablockTest, EngineSheetCarriesTheDescriptorsFrameTable) {
    data.loadWheelAssets();
    const auto& sheet = data.wheelSheet();
    const auto& info = data.wheelSheetInfo();
    ASSERT_EQ(sheet->frameCount(), info->frameCount());
    EXPECT_EQ(sheet->contentWidth(), info->getSheet().sheetContentWidth);
    // The descriptor's index is passed to the sheet unchanged, which works because both tables
    // number their frames alike. The checks below cover the trim values, since a table copied with
    // its rectangles alone would still have the right count.
    const engine::SheetFrame* energy = sheet->frame(*info->getFrameIndex("ENERGY"));
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->trimmed);
    EXPECT_EQ(energy->sourceX, 22);
    EXPECT_EQ(energy->contentWidth(), 128);
    EXPECT_EQ(sheet->frameIndex("Needle"), info->getFrameIndex("Needle"));
}

// An unknown name gives an image object without a frame and with width 0, not a null pointer, so
// callers can go on using the result. "bomb" misses because names are case sensitive: "BOMB" is
// found further down.
TEST_F(DatablockTest, UnknownFramesDrawNothingAndDroppedSheetsKeepTheirImages) {
    data.loadGameAssets();
    for (const char* name : {"NOPE", "", "bomb", "CLOSE_BUTTON"}) {
        const auto image = frameImage(data.gameSheet(), data.gameSheetInfo().get(), name);
        EXPECT_EQ(image->frame(), nullptr) << name;
        EXPECT_EQ(image->width(), 0) << name;
    }
    const auto bomb = frameImage(data.gameSheet(), data.gameSheetInfo().get(), "BOMB");
    ASSERT_NE(bomb->frame(), nullptr);
    const double width = bomb->width();
    // The image holds its sheet itself. After the Datablock lets go, the frame, the width and the
    // sheet's path can still be read through the image.
    data.unloadGameAssets();
    ASSERT_NE(bomb->frame(), nullptr);
    EXPECT_EQ(bomb->width(), width);
    EXPECT_EQ(bomb->sheet()->path(), "images/game/game-assets.png");
    // A null sheet with a null descriptor is accepted too and gives the same frameless image.
    EXPECT_EQ(frameImage(nullptr, nullptr, "BOMB")->frame(), nullptr);
}

// A frame name a sheet lacks is logged once for that sheet, however often
// it is asked for and however often the sheet is built again.
TEST_F(DatablockTest, AMissingFrameNameIsLoggedOncePerSheet) {
    data.loadGameAssets();
    for (int i = 0; i < 3; ++i) {
        frameImage(data.gameSheet(), data.gameSheetInfo().get(), "NO_SUCH_FRAME");
        // Each call to sheet("dialog") builds a new sheet, so a record of logged names kept in the
        // sheet object would log three times. Six requests give two lines, one for each sheet
        // path.
        engine::Image::fromSheet(data.sheet("dialog"), "NO_SUCH_FRAME");
    }
    EXPECT_EQ(engine.log().lines().size(), 2u);
    EXPECT_TRUE(engine.log().contains("images/game/game-assets.png has no frame \"NO_SUCH_FRAME\""));
    EXPECT_TRUE(engine.log().contains("images/dialog/dialog-assets.png has no frame \"NO_SUCH_FRAME\""));
}

// Keys fall into two groups. The game, common, help and wheel keys load on demand and return the
// sheet that the Datablock holds, so asking again gives the same pointer. The dialog, menu and
// shop keys build a new sheet on each request, which then belongs to the caller.
TEST_F(DatablockTest, ScreensGetTheirSheetsByKey) {
    const auto game = data.sheet("game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game, data.gameSheet());
    EXPECT_EQ(data.sheet("game"), game);
    // commonSheet() returns a reference to the member, so the comparison holds whichever argument
    // is evaluated first, although it is the other one that loads the sheet.
    EXPECT_EQ(data.sheet("common"), data.commonSheet());
    EXPECT_EQ(data.sheet("help"), data.helpSheet());
    EXPECT_EQ(data.sheet("wheel"), data.wheelSheet());
    const std::pair<const char*, const char*> own[] = {{"dialog", "images/dialog/dialog-assets.png"},
                                                       {"menu", "images/menu/menu-assets.png"},
                                                       {"shop", "images/shop/shop-assets.png"},
                                                       {"shop-tabs", "images/shop/shop-assets-2.png"}};
    for (const auto& [key, path] : own) {
        const auto sheet = data.sheet(key);
        ASSERT_TRUE(sheet) << key;
        EXPECT_EQ(sheet->path(), path);
        // The four sheets have no single frame name in common to ask for, so one hit among the
        // three names is enough to show that the names came along with the sheet.
        EXPECT_TRUE(sheet->frameIndex("CLOSE_BUTTON") || sheet->frameIndex("name-game") || sheet->frameIndex("STAR"))
            << key;
        // The first sheet is still held here, so a different pointer proves a second build.
        EXPECT_NE(data.sheet(key), sheet) << key;
    }
    EXPECT_EQ(data.sheet("dialog")->frameCount(), 41u);
    // An unknown key gives null, unlike an unknown language code, which falls back to English.
    EXPECT_EQ(data.sheet("nothing"), nullptr);
    EXPECT_EQ(data.sheet("../game"), nullptr);
    // The localized sheet stays in the language last loaded.
    data.loadLocalizedAssets("ja");
    // The unload drops the sheet but not the language, so the request below builds the Japanese
    // sheet again and not the English one.
    data.unloadLocalizedAssets();
    ASSERT_TRUE(data.sheet("localized"));
    EXPECT_EQ(data.sheet("localized")->path(), "images/localized/ja.png");
}

// Without art on disk, loading still gives a sheet and a descriptor, both non-null and without
// frames, so screens run and simply draw nothing.
TEST(DatablockMissingArt, SheetsWithoutDescriptorsHoldNoFrames) {
    engine::EngineConfig config;
    // Nothing here creates this folder; the test depends on its holding no descriptors.
    config.resourceDir = std::filesystem::temp_directory_path() / "prismora-datablock-no-art";
    engine::Engine engine(config);
    engine.log().capture(true);
    Datablock data(engine);
    data.loadGameAssets();
    data.loadLocalizedAssets("fr");
    ASSERT_TRUE(data.gameSheet());
    ASSERT_TRUE(data.localizedSheet());
    EXPECT_EQ(data.gameSheetInfo()->frameCount(), 0u);
    EXPECT_EQ(data.gameSheetInfo()->getFrameIndex("BOMB"), std::nullopt);
    EXPECT_EQ(frameImage(data.gameSheet(), data.gameSheetInfo().get(), "BOMB")->frame(), nullptr);
    EXPECT_TRUE(engine.log().contains("datablock"));
    // Each sheet says so once, not once a screen or a frame.
    engine.log().clear();
    for (int i = 0; i < 5; ++i) engine::Image::fromSheet(data.sheet("dialog"), "DIALOG_BOARD");
    EXPECT_EQ(engine.log().lines().size(), 1u);
}

// Frames a sprite shows while it plays, one entry per engine frame.
std::vector<int> framesShown(engine::Engine& e, const std::shared_ptr<engine::Sprite>& sprite, engine::Ms time,
                             bool* ended = nullptr) {
    e.stage().insert(sprite);
    // Attached before play(), so that no event is missed. The flag is only ever set to true, so
    // the caller has to start it at false and keep it alive while the sprite plays.
    if (ended)
        sprite->addSpriteListener([ended](const engine::SpriteEvent& ev) {
            if (ev.phase == engine::SpritePhase::ended) *ended = true;
        });
    sprite->play();
    std::vector<int> shown;
    // The length is in engine time, so the result does not depend on how fast the machine runs. An
    // entry is taken after each step, which means the frame shown before the first step is not
    // recorded.
    const engine::Ms end = e.now() + time;
    while (e.now() < end) {
        e.step();
        shown.push_back(sprite->frameNumber());
    }
    return shown;
}

// Each effect comes back stopped and without a parent: the caller inserts it and starts it.
// Attention begins on frame 7 because its sequence does, the others on frame 1.
TEST_F(DatablockTest, EffectSpritesStartStoppedOnTheirFirstFrame) {
    const std::pair<std::shared_ptr<engine::Sprite>, int> cases[] = {
        {data.createAttentionEffectAnim(), 7},    {data.createLifeEarnedEffectAnim(), 1},
        {data.createStopFeederEffectAnim(), 1},   {data.createStopFeederEffectEndAnim(), 1},
        {data.createGiftBagOpenEffectAnim(1), 1}, {data.createGiftBoxOpenEffectAnim(2), 1},
        {data.createEffectLineFireAnim(), 1},     {data.createEffectBlowingAnim(), 1},
        {data.createDestroyLockAnim(2), 1},
    };
    for (const auto& [sprite, first] : cases) {
        ASSERT_TRUE(sprite);
        EXPECT_FALSE(sprite->isPlaying());
        EXPECT_EQ(sprite->frameNumber(), first) << sprite->sheet()->path();
        EXPECT_EQ(sprite->parent(), nullptr);
    }
    // Two calls give two sheets, so effects running at the same time share no sheet object.
    EXPECT_NE(data.createStopFeederEffectAnim()->sheet(), data.createStopFeederEffectAnim()->sheet());
}

// Numbers outside the known range still give a strip: for bags 4 and -1 both mean brown, and for
// boxes 9 gives the same plain strip as 1.
TEST_F(DatablockTest, StripsFollowTheColourAndKindGiven) {
    const std::pair<std::shared_ptr<engine::Sprite>, const char*> cases[] = {
        {data.createGiftBagOpenEffectAnim(1), "images/effects/gift-bag-red-open.png"},
        {data.createGiftBagOpenEffectAnim(2), "images/effects/gift-bag-yellow-open.png"},
        {data.createGiftBagOpenEffectAnim(3), "images/effects/gift-bag-blue-open.png"},
        {data.createGiftBagOpenEffectAnim(4), "images/effects/gift-bag-brown-open.png"},
        {data.createGiftBagOpenEffectAnim(-1), "images/effects/gift-bag-brown-open.png"},
        {data.createGiftBoxOpenEffectAnim(1), "images/effects/gift-box-open.png"},
        {data.createGiftBoxOpenEffectAnim(2), "images/effects/gift-box-green-open.png"},
        {data.createGiftBoxOpenEffectAnim(3), "images/effects/gift-box-blue-open.png"},
        {data.createGiftBoxOpenEffectAnim(9), "images/effects/gift-box-open.png"},
        {data.createDestroyLockAnim(1), "images/effects/destroy-lock-bronze.png"},
        {data.createDestroyLockAnim(2), "images/effects/destroy-lock-silver.png"},
        {data.createDestroyLockAnim(3), "images/effects/destroy-lock-gold.png"},
    };
    for (const auto& [sprite, path] : cases) {
        EXPECT_EQ(sprite->sheet()->path(), path);
        // The path alone would match even with the picture missing, so the file is looked up among
        // the built resources as well.
        EXPECT_TRUE(engine.resources().exists(path)) << path;
        EXPECT_EQ(sprite->sheet()->frameCount(), 8u);
        // Lock strips are half as wide as the bag and box strips: 512 / 2 = 256 against 512.
        EXPECT_EQ(sprite->sheet()->contentWidth(), 512 / (std::string(path).find("lock") != std::string::npos ? 2 : 1));
    }
}

TEST_F(DatablockTest, AttentionShowsTenFramesInHalfASecondWithoutTheOuterOnes) {
    bool ended = false;
    // 600 ms is a little more than the half second the effect takes, so the ended event falls
    // inside the recorded time.
    const std::vector<int> shown = framesShown(engine, data.createAttentionEffectAnim(), 600, &ended);
    EXPECT_TRUE(ended);
    // A sprite frame stays up for several engine frames, so runs are collapsed first: 7, 7, 7, 6,
    // 6 becomes 7, 6. The sprite must also rest on its last frame, since a jump back to the start
    // would add another 7 at the end.
    std::vector<int> distinctRuns;
    for (int f : shown)
        if (distinctRuns.empty() || distinctRuns.back() != f) distinctRuns.push_back(f);
    EXPECT_EQ(distinctRuns, (std::vector<int>{7, 6, 5, 4, 3, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 8), 0);
}

TEST_F(DatablockTest, StopFeederStaysOnItsLastFrame) {
    bool ended = false;
    const auto sprite = data.createStopFeederEffectAnim();
    // Eight frames of 62.5 ms take 500 ms, so the second half of the recording shows whether the
    // sprite stays on frame 8.
    const std::vector<int> shown = framesShown(engine, sprite, 1000, &ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown.back(), 8);
    EXPECT_FALSE(sprite->isPlaying());
    // 62.5 ms a frame: frame 2 is on screen after about a frame's length.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 2) > 0, true);
}

// The opposite of the stop feeder effect: no ended event comes however long it plays, so whoever
// shows it has to remove it.
TEST_F(DatablockTest, LifeFlareCyclesUntilRemoved) {
    bool ended = false;
    const auto sprite = data.createLifeEarnedEffectAnim();
    const std::vector<int> shown = framesShown(engine, sprite, 4000, &ended);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_GE(std::count(shown.begin(), shown.end(), 16), 2);
}

TEST_F(DatablockTest, LineFireRandomOrdersArePermutationsOfTheirOwn) {
    // setFrame takes a position in the sequence and frameNumber gives the sheet frame found there,
    // so stepping through the positions reads the whole order without playing. The check inside is
    // an EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto order = [](const std::shared_ptr<engine::Sprite>& sprite) {
        EXPECT_TRUE(sprite->setSequence("random"));
        std::vector<int> frames;
        for (int i = 1; i <= sprite->numFrames(); ++i) {
            sprite->setFrame(i);
            frames.push_back(sprite->frameNumber());
        }
        return frames;
    };
    const std::vector<int> a = order(data.createEffectLineFireAnim());
    const std::vector<int> b = order(data.createEffectLineFireAnim());
    for (const auto& frames : {a, b}) {
        // Sorted in a copy. Getting exactly 1 to 8 back means that no frame is dropped or shown
        // twice.
        std::vector<int> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    // Two shuffles of eight frames agree once in 40320 on average, so this line relies on the
    // fixed seed in builtArt.
    EXPECT_NE(a, b);
    // The shuffled order is used only when asked for by name; a new sprite starts on the plain
    // one.
    const auto normal = data.createEffectLineFireAnim();
    EXPECT_EQ(normal->sequence(), "normal");
}

// stripSheet is static and needs no engine, hence no fixture. A path outside the catalogue gives
// null here, not a sheet without frames.
TEST(DatablockStrips, GridsOfTheCatalogue) {
    EXPECT_EQ(Datablock::stripSheet("images/effects/nothing.png"), nullptr);
    const auto globe = Datablock::stripSheet("images/menu/globe.png");
    ASSERT_TRUE(globe);
    EXPECT_EQ(globe->frameCount(), 25u);
    EXPECT_EQ(globe->frame(25)->y, 200);
    const auto wings = Datablock::stripSheet("images/effects/virus-wings.png");
    ASSERT_TRUE(wings);
    EXPECT_EQ(wings->frameCount(), 2u);
    EXPECT_EQ(Datablock::stripSheet("images/effects/speed-demon-lightning.png")->frameCount(), 4u);
}

TEST(LanguageCodes, OnlyTheNineInterfaceCodesAreKnown) {
    for (const char* code : {"en_gb", "en_us", "zh", "fr", "de", "it", "es", "ja", "vi"})
        EXPECT_TRUE(isInterfaceLanguageCode(code)) << code;
    for (const char* code : {"en", "EN_US", "pt", "", "zh_CN"}) EXPECT_FALSE(isInterfaceLanguageCode(code)) << code;
    // A missing code and an unknown one both end at the English file.
    EXPECT_EQ(localizedFileCode(std::nullopt), "en");
    EXPECT_EQ(localizedFileCode("vi"), "vi");
    EXPECT_EQ(localizedFileCode("pt"), "en");
}

}  // namespace
