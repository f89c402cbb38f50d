#include "art/game-sheet.h"

#include <algorithm>
#include <array>

namespace art {

namespace {

constexpr std::array<std::string_view, kColourCount> kColourNames = {"DEEP_BLUE",  "GREEN",  "RED",   "YELLOW",
                                                                     "LIGHT_BLUE", "ORANGE", "VIOLET"};

// Pieces are drawn at scale 0.75 in cells of 26 units: 34 units fill a cell.
constexpr int kPieceSize = 34;
// Lock overlays are drawn at scale 1 over a piece at 0.75.
constexpr int kLockSize = 26;

std::vector<FrameEntry> buildGameFrames() {
    std::vector<FrameEntry> frames;
    const auto add = [&frames](std::string name, int w, int h, bool trimmed = false) {
        frames.push_back({std::move(name), w, h, trimmed});
    };
    for (int skin = 1; skin <= kSkinCount; ++skin)
        for (int value = 1; value <= kColourCount; ++value) add(pieceFrameName(skin, value), kPieceSize, kPieceSize);
    for (const std::string& name : collectibleSpecialFrames()) {
        add(name, kPieceSize, kPieceSize);
        add(name + "2", kPieceSize, kPieceSize);
    }
    for (const std::string& name : singleLookSpecialFrames()) add(name, kPieceSize, kPieceSize);
    for (const char* name : {"BRONZE_BLOCKER", "SILVER_BLOCKER", "GOLD_BLOCKER"}) add(name, kLockSize, kLockSize);

    // Play screen. The board frame holds the 12 x 11 cells of 26 units and
    // the feeder row below them; the score panel is the top of the left
    // column (its lower part, under the power-up grid, is left clear).
    add("BOARD", 328, 340);
    // The score panel reaches 8 units above the board: the score label, 162
    // units above its centre, sits inside the panel's score well.
    add("hud", 116, 356, true);
    // The power-up grid's frame reaches 8 units lower than its panel's top
    // would centre it: the bottom row's counts stand 18 units below their
    // buttons, under the last sockets; its top 8 units are clear, so the
    // panel still starts just under the score panel.
    add("power-up-grid", 116, 216);
    add("TUMBRIX_MODE", 100, 16);
    add("PANIC_MODE", 100, 16);
    add("FRENZY_MODE", 100, 16);
    add("SCORE_BOARD_SCORE_TEXT", 60, 12);
    add("SCORE_BOARD_LEVEL_TEXT", 44, 11);
    add("SCORE_BOARD_HEART", 14, 14);
    add("SCORE_BOARD_ENERGY", 14, 14);
    add("SCORE_BOARD_STAR_ICON", 14, 14);

    // Meters: the Frenzy clock (a bar of 195 units) and the level progress.
    add("TIMER_FRAME_1", 20, 214);
    add("TIMER_FRAME_2", 20, 214);
    add("COG_TIMER_2", 24, 24);
    add("COG", 20, 20);
    add("POINT_TIME", 28, 14);
    add("PROCESS_BAR_part-1", 20, 236);
    add("TIME_PROGRESS_POINT", 12, 228);
    add("PROCESS_BAR_part-2", 26, 26);

    add("NOTIFICATION_BAR", 300, 44);

    // Panic-mode events.
    add("CLOUD", 150, 70);
    add("LIGHTNING", 40, 72, true);
    add("RAIN_FRAME_1", 120, 60);
    add("RAIN_FRAME_2", 120, 60);
    add("RAIN_2", 110, 50);
    add("BLOCK_STORM_TEXT", 130, 22);
    add("DEMON_BODY", 80, 80);
    add("DEMON_HEAD", 60, 50);
    add("SPEED_DEMON_TEXT", 130, 22);
    add("BUG", 70, 64);
    add("BUG_MOUTH", 24, 12);

    std::sort(frames.begin(), frames.end(),
              [](const FrameEntry& a, const FrameEntry& b) { return frameNameLess(a.name, b.name); });
    return frames;
}

}  // namespace

std::string_view pieceColourName(int value) {
    if (value < 1 || value > kColourCount) return {};
    return kColourNames[value - 1];
}

std::string pieceFrameName(int skin, int value) {
    if (skin < 1 || skin > kSkinCount || value < 1 || value > kColourCount) return {};
    return std::string("_").append(std::to_string(skin)).append("_").append(pieceColourName(value));
}

const std::vector<std::string>& collectibleSpecialFrames() {
    static const std::vector<std::string> names = {"BOMB",         "NUCLEAR_BOMB",   "SLOW_DOWN",   "STOP",
                                                   "COLOR_MIX",    "COLOR_MIX_ICON", "X_EXPLOSION", "Y_EXPLOSION",
                                                   "LEFT_BLOWING", "RIGHT_BLOWING",  "BRONZE_KEY",  "SILVER_KEY",
                                                   "GOLD_KEY",     "BACK_WARD",      "RE_ARRANGE",  "LIGHTNING_BOMB"};
    return names;
}

const std::vector<std::string>& singleLookSpecialFrames() {
    static const std::vector<std::string> names = {
        "HEART_1",         "HEART_2",         "STAR",          "BAG",  "CHEST", "MORE_5_SECONDS",
        "MORE_15_SECONDS", "MORE_30_SECONDS", "REFRESH_TIMER", "BONUS"};
    return names;
}

FrameBox hudScoreWell() { return {-48, -174, 48, -138}; }

const std::vector<FrameEntry>& gameSheetFrames() {
    static const std::vector<FrameEntry> frames = buildGameFrames();
    return frames;
}

}  // namespace art
