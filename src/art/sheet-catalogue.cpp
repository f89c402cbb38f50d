/*
 * Builds the list of packed sheets and the list of strip images from hard-coded tables, each once
 * on first use, and answers lookups by linear search. The sheet builders collect frames and pass
 * them through one helper that derives the module path and sorts them; the game sheet is filled
 * directly from a list already in order. Localized sheets are made one per file code, and the
 * code's position also selects the button sizes. The path helpers near the end work on strings
 * alone and do not consult the catalogue.
 */
#include "art/sheet-catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "art/game-sheet.h"

namespace art {

namespace {

// Must keep the same comparison as the game sheet's own sort, so that every sheet in the catalogue
// follows one frame order.
void sortFrames(std::vector<FrameEntry>& frames) {
    std::sort(frames.begin(), frames.end(),
              [](const FrameEntry& a, const FrameEntry& b) { return frameNameLess(a.name, b.name); });
}

// Adds the frames of one size, each name also with a suffixed twin when given.
void addFrames(std::vector<FrameEntry>& frames, std::initializer_list<const char*> names, int w, int h,
               const char* twin = nullptr, bool trimmed = false) {
    for (const char* name : names) {
        frames.push_back({name, w, h, trimmed});
        // The twin takes the same size and trim flag: "CLOSE_BUTTON" with "_PRESSED" gives two
        // frames of 33 x 33. A second look of another size needs a call of its own.
        if (twin) frames.push_back({std::string(name) + twin, w, h, trimmed});
    }
}

SheetEntry makeSheet(std::string key, std::string imagePath, int w, int h, std::vector<FrameEntry> frames) {
    SheetEntry sheet;
    sheet.key = std::move(key);
    // Cuts exactly four characters, so the path must end in a dot and three letters:
    // "images/help/help-assets.png" becomes "images/help/help-assets", then
    // "images.help.help-assets". This has to happen before imagePath is moved into the sheet
    // below.
    sheet.modulePath = imagePath.substr(0, imagePath.size() - 4);
    std::replace(sheet.modulePath.begin(), sheet.modulePath.end(), '/', '.');
    sheet.imagePath = std::move(imagePath);
    sheet.contentWidth = w;
    sheet.contentHeight = h;
    sortFrames(frames);
    sheet.frames = std::move(frames);
    return sheet;
}

SheetEntry dialogSheet() {
    std::vector<FrameEntry> f;
    addFrames(f, {"DIALOG_BOARD"}, 314, 196);
    // The help and shop-tabs sheets hold a CLOSE_BUTTON too. Frame names need to be unique only
    // within one sheet, because findFrame searches a single sheet.
    addFrames(f, {"CLOSE_BUTTON"}, 33, 33, "_PRESSED");
    addFrames(f, {"CHECKED", "UNCHECKED"}, 51, 50);
    addFrames(f, {"TUMBRIX_BUTTON"}, 109, 39, "_PRESSED");
    addFrames(f, {"PANIC_BUTTON"}, 74, 35, "_PRESSED");
    addFrames(f, {"FRENZY_BUTTON"}, 87, 36, "_PRESSED");
    addFrames(f, {"INFORMATION_BUTTON"}, 42, 44, "_PRESSED");
    addFrames(f, {"AMERICAN", "CHINESE", "ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "JAPANESE", "SPANISH", "VIETNAMESE"},
              46, 30, "_PRESSED");
    addFrames(f, {"GIFT_BOX", "GIFT_BOX_GREEN", "GIFT_BOX_BLUE"}, 128, 128);
    addFrames(f, {"rate-app", "like-game", "like-taliven", "follow-taliven", "share-facebook"}, 213, 45);
    addFrames(f, {"STAR-RANK", "STAR-RANK-BG"}, 54, 54);
    return makeSheet("dialog", "images/dialog/dialog-assets.png", 512, 512, std::move(f));
}

SheetEntry commonSheet() {
    std::vector<FrameEntry> f;
    addFrames(f, {"ENERGY_MENU", "STAR_RANK_MENU"}, 89, 23);
    addFrames(f, {"TIME_ENERGY", "POWERUPS_BAR"}, 63, 25);
    addFrames(f, {"LIVES_BAR"}, 63, 24);
    addFrames(f, {"PLAY_SCREEN_MENU_BUTTON", "PLAY_SCREEN_SHOP_BUTTON"}, 50, 25, "_PRESSED");
    return makeSheet("common", "images/game/common-assets.png", 128, 256, std::move(f));
}

SheetEntry helpSheet() {
    std::vector<FrameEntry> f;
    addFrames(f, {"HELP_BOARD"}, 384, 256);
    addFrames(f, {"CLOSE_BUTTON"}, 33, 33, "_PRESSED");
    return makeSheet("help", "images/help/help-assets.png", 512, 256, std::move(f));
}

SheetEntry wheelSheet() {
    std::vector<FrameEntry> f;
    // The nullptr stands for "no twin" and is needed only to reach the trim flag after it.
    addFrames(f, {"Needle"}, 91, 35, nullptr, true);
    addFrames(f, {"_1_STAR", "_2_STARS", "_5_STARS", "_1_LIFE", "_2_LIVES", "ENERGY", "RESTART"}, 128, 128, nullptr,
              true);
    return makeSheet("wheel", "images/lucky-spin/wheel-assets.png", 256, 512, std::move(f));
}

// Kept as one list because menuSheet walks it twice, for the frames and for their companion sizes;
// a name added here gets both.
const char* const kMenuButtons[] = {"OPTIONS_TEXT",       "CREDITS_TEXT",    "MORE_GAMES_TEXT", "LEADER_BOARD_BUTTON",
                                    "ACHIEVEMENT_BUTTON", "FACEBOOK_BUTTON", "TWITTER_BUTTON"};

SheetEntry menuSheet() {
    std::vector<FrameEntry> f;
    addFrames(f, {"name-game"}, 403, 89, nullptr, true);
    addFrames(f, {"STORE_TEXT"}, 177, 38, nullptr, true);
    addFrames(f, {"CHANGE-LANGUAGE-BACKGROUND"}, 50, 50, nullptr, true);
    for (const char* name : kMenuButtons) f.push_back({name, 33, 32, true});
    addFrames(f,
              {"DEEP_BLUE", "GREEN", "ORANGE", "PINK", "RED", "YELLOW", "GEM1", "GEM2", "GEM3", "GEM4", "GEM6", "GEM7",
               "GEM8", "GEM9"},
              32, 32, nullptr, true);
    // Same size as the pieces above but not trimmed, hence the separate call.
    addFrames(f, {"GEM5", "LIGHT_BLUE"}, 32, 32);
    SheetEntry sheet = makeSheet("menu", "images/menu/menu-assets.png", 512, 256, std::move(f));
    for (const char* name : kMenuButtons) {
        // Twice 33 x 32 would be 66 x 64 and four times 132 x 128, but the companion art is one
        // unit taller in both, so each button needs two overrides. They are added after makeSheet
        // because only frames are sorted there.
        sheet.sourceOverrides.push_back({2, name, 66, 65});
        sheet.sourceOverrides.push_back({4, name, 132, 129});
    }
    // The exact multiples of 50 would be 100 and 200.
    sheet.sourceOverrides.push_back({2, "CHANGE-LANGUAGE-BACKGROUND", 99, 99});
    sheet.sourceOverrides.push_back({4, "CHANGE-LANGUAGE-BACKGROUND", 198, 198});
    // Twice 403 is 806 and four times is 1612, so only the widths differ here; the heights 178 and
    // 356 are exact multiples of 89.
    sheet.sourceOverrides.push_back({2, "name-game", 805, 178});
    sheet.sourceOverrides.push_back({4, "name-game", 1610, 356});
    // Four times 38 is 152, one more than the companion's height. No entry for scale 2 means its
    // size is the exact double, 354 x 76.
    sheet.sourceOverrides.push_back({4, "STORE_TEXT", 708, 151});
    return sheet;
}

SheetEntry shopTabsSheet() {
    std::vector<FrameEntry> f;
    addFrames(f, {"POWERUPS_SHOP_BAR", "ENERGY_SHOP_BAR", "EXTRA_LIVES_SHOP_BAR"}, 52, 46, "_ON");
    addFrames(f, {"SHOP_BAR_PEICE_1"}, 74, 31);
    addFrames(f, {"SHOP_BAR_PEICE_2"}, 92, 31);
    addFrames(f, {"CLOSE_BUTTON"}, 33, 33, "_PRESSED");
    return makeSheet("shop-tabs", "images/shop/shop-assets-2.png", 128, 256, std::move(f));
}

SheetEntry shopSheet() {
    std::vector<FrameEntry> f;
    addFrames(f,
              {"BOMB", "NUCLEAR_BOMB", "COLOR_MIX", "X_EXPLOSION", "Y_EXPLOSION", "LEFT_BLOWING", "RIGHT_BLOWING",
               "SLOW_DOWN", "STOP", "BACKWARD", "RE_ARRANGE", "LIGHTNING_BOMB"},
              88, 88, nullptr, true);
    addFrames(f,
              {"_5_ENERGYS", "_10_ENERGYS", "_20_ENERGYS", "_50_ENERGYS", "_3_HEARTS", "_5_HEARTS", "_10_HEARTS",
               "_20_HEARTS"},
              88, 88, nullptr, true);
    addFrames(f, {"FRENZY_SHOP_MODE", "FACEBOOK_SHOP", "LIKE_FACEBOOK", "RATING_SHOP", "TWITTER_SHOP"}, 87, 87, nullptr,
              true);
    addFrames(f, {"STAR"}, 12, 12, nullptr, true);
    SheetEntry sheet = makeSheet("shop", "images/shop/shop-assets.png", 512, 512, std::move(f));
    sheet.alwaysWriteSource = true;
    // The exact multiples of 12 would be 24 and 48.
    sheet.sourceOverrides.push_back({2, "STAR", 23, 23});
    sheet.sourceOverrides.push_back({4, "STAR", 46, 46});
    return sheet;
}

struct WordSizes {
    const char* frame;
    // The columns must follow localizedFileCodes, since localizedSheet uses one index for both. A
    // new language needs a larger array and a new pair at the same place in every row; an index
    // past the array would be undefined behaviour.
    std::array<std::array<int, 2>, 8> bySize;  // de en es fr it ja vi zh
};

// Only the buttons whose size depends on the language; those with one size for all are added in
// localizedSheet itself. Height can vary as well: RETRY_BUTTON is 40 high in "de" and 37 in "en".
const WordSizes kWordButtons[] = {
    {"dialog/BACK_BUTTON", {{{94, 37}, {75, 37}, {87, 37}, {78, 37}, {95, 37}, {63, 37}, {108, 37}, {86, 37}}}},
    {"dialog/CONTINUE_BUTTON",
     {{{114, 39}, {114, 39}, {114, 39}, {114, 39}, {114, 39}, {85, 39}, {114, 39}, {65, 39}}}},
    {"dialog/HELP_BUTTON", {{{72, 37}, {82, 37}, {85, 37}, {67, 37}, {83, 37}, {90, 37}, {109, 37}, {65, 37}}}},
    {"dialog/MENU_BUTTON", {{{87, 37}, {76, 37}, {75, 37}, {76, 37}, {76, 37}, {112, 37}, {76, 37}, {67, 37}}}},
    {"dialog/NEW_GAME_BUTTON",
     {{{134, 37}, {134, 37}, {134, 37}, {134, 37}, {134, 37}, {109, 37}, {134, 37}, {101, 37}}}},
    {"dialog/NO_BUTTON", {{{73, 41}, {66, 41}, {66, 41}, {66, 41}, {66, 41}, {94, 41}, {94, 41}, {66, 41}}}},
    {"dialog/RETRY_BUTTON", {{{159, 40}, {65, 37}, {121, 40}, {119, 40}, {95, 40}, {93, 37}, {98, 37}, {66, 37}}}},
};

SheetEntry localizedSheet(std::size_t language) {
    const std::string& code = localizedFileCodes()[language];
    std::vector<FrameEntry> f;
    for (const WordSizes& word : kWordButtons) {
        // For language 1, "en", BACK_BUTTON gets 75 x 37, and the pressed twin added next has the
        // same size.
        const auto [w, h] = word.bySize[language];
        addFrames(f, {word.frame}, w, h, "_PRESSED");
    }
    addFrames(f, {"dialog/YES_BUTTON"}, 67, 38, "_PRESSED");
    addFrames(f, {"menu/PLAY_TEXT"}, 177, 38, "_PRESSED");
    addFrames(f, {"shop/BUY_BUTTON", "shop/CONNECT_BUTTON", "shop/DISCONNECT_BUTTON"}, 67, 28, "_PRESSED");
    addFrames(f, {"shop/PLAY_BUTTON"}, 67, 28, "_PRESSED");
    addFrames(f, {"shop/PLAY_BUTTON_DISABLED"}, 67, 28);
    addFrames(f, {"shop/FREE_STUFF_SHOP_BAR"}, 66, 34, "_ON");
    addFrames(f, {"wheel/LUCKY_SPIN_CONTINUE_BUTTON"}, 116, 34, "_PRESSED");
    return makeSheet("localized-" + code, "images/localized/" + code + ".png", 512, 512, std::move(f));
}

// Does not go through makeSheet, so the content size stays 0 and the packer chooses it. The module
// path is written out by hand and must be changed together with the image path.
SheetEntry gameSheet() {
    SheetEntry sheet;
    sheet.key = "game";
    sheet.imagePath = "images/game/game-assets.png";
    sheet.modulePath = "images.game.game-assets";
    sheet.frames = gameSheetFrames();
    return sheet;
}

std::vector<SheetEntry> buildCatalogue() {
    std::vector<SheetEntry> sheets = {dialogSheet(), commonSheet(),   helpSheet(), wheelSheet(),
                                      menuSheet(),   shopTabsSheet(), shopSheet(), gameSheet()};
    // Appends one sheet per code after the eight fixed ones, 16 in all, in the order of the codes.
    for (std::size_t i = 0; i < localizedFileCodes().size(); ++i) sheets.push_back(localizedSheet(i));
    return sheets;
}

// Fills StripEntry by position, so the arguments must keep the order of its fields. The content
// size is that of the whole image and may exceed the grid: the globe's 5 x 5 frames of 50 cover
// 250 x 250 of 256 x 256.
StripEntry strip(std::string path, int fw, int fh, int columns, int rows, int count, int cw, int ch) {
    return {std::move(path), fw, fh, columns, rows, count, cw, ch};
}

std::vector<StripEntry> buildStrips() {
    std::vector<StripEntry> strips = {
        strip("images/effects/attention-effect.png", 64, 64, 4, 2, 8, 256, 128),
        strip("images/effects/live-piece-animation.png", 64, 64, 4, 4, 16, 256, 256),
        strip("images/effects/stop-effect.png", 32, 32, 4, 2, 8, 128, 64),
        strip("images/effects/stop-effect-end.png", 32, 32, 4, 2, 8, 128, 64),
        strip("images/effects/effect-line-fire.png", 64, 64, 4, 2, 8, 256, 128),
        strip("images/effects/blowing-piece-animation.png", 64, 64, 4, 2, 8, 256, 128),
        strip("images/effects/speed-demon-lightning.png", 32, 32, 4, 1, 4, 128, 32),
        strip("images/effects/virus-wings.png", 64, 64, 2, 1, 2, 128, 64),
        strip("images/menu/globe.png", 50, 50, 5, 5, 25, 256, 256),
    };
    for (const char* colour : {"red", "yellow", "blue", "brown"})
        strips.push_back(
            strip(std::string("images/effects/gift-bag-") + colour + "-open.png", 128, 128, 4, 2, 8, 512, 256));
    for (const char* name : {"gift-box-green-open", "gift-box-blue-open", "gift-box-open"})
        strips.push_back(strip(std::string("images/effects/") + name + ".png", 128, 128, 4, 2, 8, 512, 256));
    for (const char* metal : {"gold", "silver", "bronze"})
        strips.push_back(
            strip(std::string("images/effects/destroy-lock-") + metal + ".png", 64, 64, 4, 2, 8, 256, 128));
    return strips;
}

// A lone "-" is refused, though the sign is allowed inside a name such as "dialog-assets". Dots
// and slashes fail the character test, so an accepted part is a single path component.
bool validModuleComponent(std::string_view part) {
    if (part.empty() || part == "-") return false;
    return std::all_of(part.begin(), part.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '@';
    });
}

std::string withScaleSuffix(std::string_view path, std::string_view extension, int scale) {
    // Removes the extension by its length without comparing it, so the caller must pass the real
    // tail of the path. "images/menu/globe.png" with ".png" and scale 2 becomes
    // "images/menu/globe", then "@2x", then ".png".
    std::string result(path.substr(0, path.size() - extension.size()));
    if (scale != 1) result.append("@").append(std::to_string(scale)).append("x");
    result += extension;
    return result;
}

// The first record whose field equals the value, or null.
template <typename Record>
const Record* findBy(const std::vector<Record>& records, std::string Record::*field, std::string_view value) {
    // Results point into the vector and last only while it is unchanged. The two catalogues are
    // const statics, so pointers into them hold for the run of the program; the cost grows with
    // the number of records.
    for (const Record& r : records)
        if (r.*field == value) return &r;
    return nullptr;
}

}  // namespace

const FrameEntry* SheetEntry::findFrame(std::string_view name) const { return findBy(frames, &FrameEntry::name, name); }

const std::vector<SheetEntry>& sheetCatalogue() {
    // The first call builds the list, and C++ makes concurrent first calls wait for it to finish.
    // Later calls return the same object.
    static const std::vector<SheetEntry> sheets = buildCatalogue();
    return sheets;
}

const SheetEntry* findSheet(std::string_view key) { return findBy(sheetCatalogue(), &SheetEntry::key, key); }

const std::vector<StripEntry>& stripCatalogue() {
    static const std::vector<StripEntry> strips = buildStrips();
    return strips;
}

const StripEntry* findStrip(std::string_view imagePath) {
    return findBy(stripCatalogue(), &StripEntry::imagePath, imagePath);
}

// The position of a code doubles as the column in kWordButtons, so reordering this list would give
// languages each other's button sizes.
const std::vector<std::string>& localizedFileCodes() {
    static const std::vector<std::string> codes = {"de", "en", "es", "fr", "it", "ja", "vi", "zh"};
    return codes;
}

bool frameNameLess(std::string_view a, std::string_view b) {
    // The extension changes the order where a name continues with a character below '.':
    // "STAR-RANK-BG.png" sorts before "STAR-RANK.png", because '-' is 45 and '.' is 46. The bare
    // names would sort the other way round.
    const std::string fa = std::string(a) + ".png";
    const std::string fb = std::string(b) + ".png";
    // Unsigned byte order, as the file names compare byte by byte.
    return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

std::string companionModulePath(std::string_view modulePath, int scale) {
    // Dots in a module path are separators and not an extension, so the suffix goes at the very
    // end. validModuleComponent accepts '@', so the result can still be turned into a descriptor
    // file name.
    return withScaleSuffix(modulePath, "", scale);
}

std::string companionImagePath(std::string_view imagePath, int scale) {
    const std::size_t dot = imagePath.rfind('.');
    const std::size_t slash = imagePath.rfind('/');
    // A dot before the last slash belongs to a folder: "art.v2/globe" has its dot at 3 and its
    // slash at 6, and becomes "art.v2/globe@2x" with the folder untouched.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return withScaleSuffix(imagePath, "", scale);
    return withScaleSuffix(imagePath, imagePath.substr(dot), scale);
}

std::optional<std::string> descriptorFileForModule(std::string_view modulePath) {
    std::string file;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = modulePath.find('.', start);
        // Without a further dot the count is npos, which takes the rest of the string. After a
        // trailing dot start equals the length, which substr allows, and the empty part is refused
        // below.
        const std::string_view part = modulePath.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Each part is checked before it is appended, so one bad part drops the whole result:
        // "a..b" passes "a" and then stops at the empty part.
        if (!validModuleComponent(part)) return std::nullopt;
        if (!file.empty()) file += '/';
        file += part;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return file + ".json";
}

}  // namespace art
