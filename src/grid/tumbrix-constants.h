#pragma once
// Board layout, piece values, move timings and the fonts and text colours of
// the game screen and its dialogs. The values that depend on the device (the
// board's horizontal shift and the screen height) live in BoardLayout, worked
// out once at start-up; everything else is a compile-time constant.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/color.h"

// Board geometry: row 0 at the top, column 0 at the left.
inline constexpr int BOARD_ROWS = 11;
inline constexpr int BOARD_COLS = 12;
inline constexpr double BOARD_CELL_WIDTH = 26;
inline constexpr double BOARD_CELL_HEIGHT = 26;
inline constexpr double PIECE_SCALE_X = 0.75;
inline constexpr double PIECE_SCALE_Y = 0.75;
inline constexpr double BOARD_TOP_MARGIN = -146;
inline constexpr double NEW_ROW_Y = 145;

// Durations of whole moves in ms, whatever their length.
inline constexpr double DROP_SPEED = 100;
inline constexpr double HIGH_DROP_SPEED = 50;
inline constexpr double PUSH_SPEED = 100;
inline constexpr double MOVE_SPEED = 100;

// Piece values.
inline constexpr int MAX_PIECES = 7;
inline constexpr int BOMB_PIECE_VALUE = 101;
inline constexpr int COLOR_DESTROY_PIECE_VALUE = 103;
inline constexpr int CROSS_DESTROY_PIECE_VALUE = 104;
inline constexpr int SLOW_FEEDER_PIECE_VALUE = 105;
inline constexpr int STOP_FEEDER_PIECE_VALUE = 106;
inline constexpr int NUCLEAR_BOMB_PIECE_VALUE = 107;
inline constexpr int ONE_LIVE_PIECE_VALUE = 108;
inline constexpr int TWO_LIVES_PIECE_VALUE = 109;
inline constexpr int VERTICAL_DESTROY_PIECE_VALUE = 110;
inline constexpr int LEFT_BLOWING_PIECE_VALUE = 111;
inline constexpr int RIGHT_BLOWING_PIECE_VALUE = 112;
inline constexpr int BRONZE_KEY_PIECE_VALUE = 113;
inline constexpr int SILVER_KEY_PIECE_VALUE = 114;
inline constexpr int GOLD_KEY_PIECE_VALUE = 115;
inline constexpr int REVERSE_FEEDER_PIECE_VALUE = 116;
inline constexpr int BOARD_DEFRAGMENTER_PIECE_VALUE = 117;
inline constexpr int STAR_PIECE_VALUE = 118;
inline constexpr int BAG_OF_STARS_PIECE_VALUE = 119;
inline constexpr int CHEST_OF_STARS_PIECE_VALUE = 120;
inline constexpr int EXTRA_TIME_PIECE_VALUE = 121;
inline constexpr int LIGHTING_BALL_PIECE_VALUE = 122;
inline constexpr int EXTRA_TIME_2_PIECE_VALUE = 123;
inline constexpr int EXTRA_TIME_3_PIECE_VALUE = 124;
inline constexpr int RESET_TIME_PIECE_VALUE = 125;
inline constexpr int BONUS_PIECE_VALUE = 500;
inline constexpr int FROZEN_PIECE_VALUE = 501;
// Display id of the colour crusher's icon (its collectible look).
inline constexpr int ITEM_COLOR_DESTROY_FAKE_ID = 2103;

// True for the values a cell may hold: 1..MAX_PIECES and the special pieces.
bool isKnownPieceValue(int value);

// Fonts (file names; the platform name is resolved once, see BoardFonts).
inline constexpr std::string_view COMBO_FONT_FILE = "VeraMoBd.ttf";
inline constexpr std::string_view MONO_FONT_FILE = "VeraMono.ttf";
inline constexpr std::string_view TEXT_FONT_FILE = "arial-rounded.ttf";
inline constexpr int DIALOG_TITLE_FONT_SIZE = 20;
inline constexpr int DIALOG_TEXT_FONT_SIZE = 12;

// Text colours.
inline constexpr engine::Color TEXT_SCORE_COLOR{1, 0.8, 0.5, 1};
inline constexpr engine::Color TEXT_LEVEL_COLOR{1, 0.7, 0.6, 1};
inline constexpr engine::Color TEXT_LIVES_COLOR{1, 0.7, 0.6, 1};
inline constexpr engine::Color TEXT_ENERGY_COLOR{1, 0.7, 0.6, 1};
inline constexpr engine::Color TEXT_MONEY_COLOR{1, 0.7, 0.6, 1};
inline constexpr engine::Color TEXT_SWIPE_MESSAGE_COLOR{0.5, 0.5, 0.5, 1};
inline constexpr engine::Color TEXT_GET_READY_MESSAGE_COLOR{1, 1, 1, 1};
inline constexpr engine::Color DIALOG_TITLE_COLOR{0.7, 0.7, 0.7, 1};
inline constexpr engine::Color DIALOG_TEXT_COLOR{0.6, 0.8, 1, 1};
// Opens a gold colour span of the rich-text markup.
inline constexpr std::string_view TEXT_HIGHLIGHT_COLOR = "<span style='color:rgb(1, 0.84, 0);'>";
// Board tints of Speed Demon and the Virus.
inline constexpr engine::Color BRIGHT_RED_COLOR{1, 0, 0.2, 1};
inline constexpr engine::Color LIME_GREEN_COLOR{0, 1, 0, 1};

inline constexpr bool LEVEL_TIMER_CONFIGURED = true;
inline constexpr bool LEVEL_COUNTDOWN_SOUND_CONFIGURED = true;
// Percent of the Frenzy time left at which the countdown sound starts.
inline constexpr int LEVEL_COUNTDOWN_SOUND_TRIGGER = 20;
inline constexpr int GAME_BACKGROUND_MANAGER_NUM_BACKGROUNDS = 4;

// The fonts the game screen and dialogs use, resolved to platform names once
// (they stay the same in every language).
struct BoardFonts {
    std::string COMBO_FONT;
    std::string SCORE_FONT, LEVEL_FONT, LIFE_FONT, MONEY_FONT, BONUS_FONT;
    std::string TEXT_FONT, DIALOG_TITLE_FONT, DIALOG_TEXT_FONT;

    // getFontName turns a font file name into the platform's font name.
    static BoardFonts resolve(const std::function<std::string(std::string_view)>& getFontName);
};

// What the board's horizontal shift depends on.
struct BoardDevice {
    bool iOS = false;          // an iPhone or iPad (simulators included)
    double aspectRatio = 1.5;  // long side over short side
    int screenWidth = 0;       // device screen width in pixels
    double contentHeight = 320;
};

// The device-dependent part of the layout, computed once.
struct BoardLayout {
    double BOARD_SHIFT_X = 0;
    double BOARD_HUD_SHIFT_X = 0;
    double BOARD_LEFT_MARGIN = -95;
    double NEW_PIECE_TOP_POS = -186;
    double PIECE_OFF_SCREEN_BOTTOM_TARGET_Y = 186;
    double BOARD_TOUCH_AREA_LIMIT_MIN_X = -108;
    double BOARD_TOUCH_AREA_LIMIT_MIN_Y = -159;
    double BOARD_TOUCH_AREA_LIMIT_MAX_X = 204;
    double BOARD_TOUCH_AREA_LIMIT_MAX_Y = 127;
    double FEEDER_TOUCH_AREA_MIN_X = -108;
    double FEEDER_TOUCH_AREA_MIN_Y = 132;
    double FEEDER_TOUCH_AREA_MAX_X = 204;
    double FEEDER_TOUCH_AREA_MAX_Y = 158;

    static BoardLayout forDevice(const BoardDevice& device);
};
