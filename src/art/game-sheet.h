#pragma once
// The play screen's packed image "images/game/game-assets.png": the frame
// names by which the board, the game screen, the meters and the Panic events
// ask for their art, and the size of each frame in our art.

#include <string>
#include <string_view>
#include <vector>

#include "art/sheet-catalogue.h"

namespace art {

inline constexpr int kSkinCount = 9;
inline constexpr int kColourCount = 7;

// Colour name of piece value 1 to 7 ("DEEP_BLUE" ... "VIOLET"); empty otherwise.
std::string_view pieceColourName(int value);

// "_" + skin + "_" + colour name, e.g. "_3_RED"; empty outside skins 1 to 9
// and values 1 to 7.
std::string pieceFrameName(int skin, int value);

// The special pieces' normal looks that also have a collectible look (name + "2").
const std::vector<std::string>& collectibleSpecialFrames();
// The special pieces with one look only.
const std::vector<std::string>& singleLookSpecialFrames();

// All 139 frames of the game sheet with their sizes, in frame order.
const std::vector<FrameEntry>& gameSheetFrames();

// A box in content units from a frame's centre (y down).
struct FrameBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The dark well behind the score on the score panel ("hud"), from the
// panel's centre: the art draws it there, and the game screen's score label
// (at 162 units above the panel's centre) and score (150 above) sit in it.
FrameBox hudScoreWell();

}  // namespace art
