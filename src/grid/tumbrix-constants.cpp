/*
 * Tells which cell values exist, resolves the font files to names, and derives the layout from the
 * device. forDevice takes one pair of shifts from shiftFor and builds the horizontal limits on the
 * shifted left margin, so the board and feeder touch areas move with the board.
 */
#include "grid/tumbrix-constants.h"

bool isKnownPieceValue(int value) {
    if (value >= 1 && value <= MAX_PIECES) return true;
    // 102 was never a piece.
    return value >= BOMB_PIECE_VALUE && value <= RESET_TIME_PIECE_VALUE && value != 102;
}

BoardFonts BoardFonts::resolve(const std::function<std::string(std::string_view)>& getFontName) {
    // With an empty getFontName the file name itself serves as the font name.
    auto name = [&](std::string_view file) { return getFontName ? getFontName(file) : std::string(file); };
    BoardFonts f;
    f.COMBO_FONT = name(COMBO_FONT_FILE);
    f.SCORE_FONT = f.LEVEL_FONT = f.LIFE_FONT = f.MONEY_FONT = f.BONUS_FONT = name(MONO_FONT_FILE);
    f.TEXT_FONT = f.DIALOG_TITLE_FONT = f.DIALOG_TEXT_FONT = name(TEXT_FONT_FILE);
    return f;
}

namespace {

struct Shift {
    double board;
    double hud;
};

// The first matching row wins.
Shift shiftFor(const BoardDevice& d) {
    if (d.iOS) return d.aspectRatio >= 1.7 ? Shift{30, -3} : Shift{0, 0};
    if (d.screenWidth > 540) {
        if (d.aspectRatio >= 1.7) return {50, -25};
        // Reached only below 1.7; a ratio of exactly 1.5 gets no shift.
        if (d.aspectRatio > 1.5) return {40, -13};
        return {0, 0};
    }
    if (d.screenWidth > 480) return {40, -13};
    if (d.screenWidth == 480) return {20, -5};
    return {0, 0};
}

}  // namespace

BoardLayout BoardLayout::forDevice(const BoardDevice& device) {
    const Shift s = shiftFor(device);
    BoardLayout l;
    l.BOARD_SHIFT_X = s.board;
    l.BOARD_HUD_SHIFT_X = s.hud;
    l.BOARD_LEFT_MARGIN = -95 + s.board;
    // One cell height (26) beyond the content edge: a height of 320 gives -186 here and 186 below.
    l.NEW_PIECE_TOP_POS = -device.contentHeight / 2 - 26;
    l.PIECE_OFF_SCREEN_BOTTOM_TARGET_Y = device.contentHeight / 2 + 26;
    l.BOARD_TOUCH_AREA_LIMIT_MIN_X = l.BOARD_LEFT_MARGIN - 13;
    l.BOARD_TOUCH_AREA_LIMIT_MIN_Y = -159;
    // 312 is 12 columns of 26, and 286 below is 11 rows of 26. A shift of 30 puts the margin at
    // -65 and this area from -78 to 234.
    l.BOARD_TOUCH_AREA_LIMIT_MAX_X = l.BOARD_TOUCH_AREA_LIMIT_MIN_X + 312;
    l.BOARD_TOUCH_AREA_LIMIT_MAX_Y = l.BOARD_TOUCH_AREA_LIMIT_MIN_Y + 286;
    l.FEEDER_TOUCH_AREA_MIN_X = l.BOARD_LEFT_MARGIN - 13;
    l.FEEDER_TOUCH_AREA_MIN_Y = 132;
    l.FEEDER_TOUCH_AREA_MAX_X = l.FEEDER_TOUCH_AREA_MIN_X + 312;
    l.FEEDER_TOUCH_AREA_MAX_Y = 158;
    return l;
}
