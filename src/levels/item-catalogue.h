#pragma once
// The item catalogue: every item the player can hold, win or buy, by id. A
// power-up's id is the value of the special piece that carries it, so one
// number names it in the holdings, the power-up grid, the shop and the
// feeder. createItem builds a fresh record each call, its texts looked up in
// the current language (the English text is the key).

#include <optional>
#include <string>

#include "grid/tumbrix-constants.h"

class TextLookup;

inline constexpr int ITEM_BOMB_ID = BOMB_PIECE_VALUE;
inline constexpr int ITEM_COLOR_DESTROY_ID = COLOR_DESTROY_PIECE_VALUE;
inline constexpr int ITEM_HORIZONTAL_DESTROY_ID = CROSS_DESTROY_PIECE_VALUE;
inline constexpr int ITEM_SLOW_FEEDER_ID = SLOW_FEEDER_PIECE_VALUE;
inline constexpr int ITEM_STOP_FEEDER_ID = STOP_FEEDER_PIECE_VALUE;
inline constexpr int ITEM_NUCLEAR_BOMB_ID = NUCLEAR_BOMB_PIECE_VALUE;
inline constexpr int ITEM_ONE_LIFE_ID = ONE_LIVE_PIECE_VALUE;
inline constexpr int ITEM_TWO_LIVES_ID = TWO_LIVES_PIECE_VALUE;
inline constexpr int ITEM_VERTICAL_DESTROY_ID = VERTICAL_DESTROY_PIECE_VALUE;
inline constexpr int ITEM_LEFT_BLOWING_ID = LEFT_BLOWING_PIECE_VALUE;
inline constexpr int ITEM_RIGHT_BLOWING_ID = RIGHT_BLOWING_PIECE_VALUE;
inline constexpr int ITEM_BRONZE_KEY_ID = BRONZE_KEY_PIECE_VALUE;
inline constexpr int ITEM_SILVER_KEY_ID = SILVER_KEY_PIECE_VALUE;
inline constexpr int ITEM_GOLD_KEY_ID = GOLD_KEY_PIECE_VALUE;
inline constexpr int ITEM_REVERSE_FEEDER_ID = REVERSE_FEEDER_PIECE_VALUE;
inline constexpr int ITEM_BOARD_DEFRAGMENTER_ID = BOARD_DEFRAGMENTER_PIECE_VALUE;
inline constexpr int ITEM_STAR_ID = STAR_PIECE_VALUE;
inline constexpr int ITEM_BAG_OF_STARS_ID = BAG_OF_STARS_PIECE_VALUE;
inline constexpr int ITEM_CHEST_OF_STARS_ID = CHEST_OF_STARS_PIECE_VALUE;
inline constexpr int ITEM_EXTRA_TIME_ID = EXTRA_TIME_PIECE_VALUE;
inline constexpr int ITEM_LIGHTING_BALL_ID = LIGHTING_BALL_PIECE_VALUE;
inline constexpr int ITEM_EXTRA_TIME_2_ID = EXTRA_TIME_2_PIECE_VALUE;
inline constexpr int ITEM_EXTRA_TIME_3_ID = EXTRA_TIME_3_PIECE_VALUE;
inline constexpr int ITEM_RESET_TIME_ID = RESET_TIME_PIECE_VALUE;
// Energy bolts as a reward kind; no catalogue record.
inline constexpr int ITEM_ENERGY_ID = 900;

inline constexpr int PACKAGE_5_ENERGY_ID = 1005;
inline constexpr int PACKAGE_10_ENERGY_ID = 1006;
inline constexpr int PACKAGE_20_ENERGY_ID = 1007;
inline constexpr int PACKAGE_50_ENERGY_ID = 1008;
inline constexpr int PACKAGE_3_LIVES_ID = 1009;
inline constexpr int PACKAGE_5_LIVES_ID = 1010;
inline constexpr int PACKAGE_10_LIVES_ID = 1011;
inline constexpr int PACKAGE_20_LIVES_ID = 1012;

// Items are below 1000, the shop's packs are the eight ids from 1005 to
// 1012. The colour crusher's display id (2103) is neither.
bool isItemId(int id);
bool isPackageId(int id);

struct ItemRecord {
    int id = 0;
    // The shop's pack size, or the count a caller sets before adding it.
    int quantity = 0;
    // Frame in the game sheet (help, rewards) and in the shop sheet.
    std::string iconFile;
    std::string shopIconFile;
    std::string title, desc;
    // The shop's texts, the description in rich-text markup; empty for
    // items the shop does not sell.
    std::string shopTitle, shopDesc;
    int price = 0;
    // The colour crusher: the id whose image the power-up grid shows.
    std::optional<int> fakeId;
    bool isEnergy = false;
};

// The record of an id; an id outside the catalogue gives only its id.
ItemRecord createItem(int id, const TextLookup& text);
