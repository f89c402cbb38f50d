#pragma once
// BackgroundManager (`backgroundManager`): the game screen's glowing
// two-colour background. Each load fades a new gradient in over 3000 ms and
// the one before out over 2500 ms. The new one is the current one at once,
// so a second load within a fade still fades out and removes the rectangle
// it replaces.
//
// The colour constants keep their names as the game has them: "red" is a
// gold and "yellow" a red.

#include <array>
#include <memory>
#include <string>

#include "platform/color.h"

namespace engine {
class Group;
class Random;
class Rect;
class Tweens;
}  // namespace engine

inline constexpr engine::Color PIECE_COLOR_RED{0.9, 0.72, 0.17};
inline constexpr engine::Color PIECE_COLOR_YELLOW{0.77, 0.2, 0.2};
inline constexpr engine::Color PIECE_COLOR_PINK{0.92, 0.3, 0.72};
inline constexpr engine::Color PIECE_COLOR_GREEN{0.47, 0.74, 0.3};
inline constexpr engine::Color PIECE_COLOR_BLUE{0.27, 0.36, 0.82};
inline constexpr engine::Color PIECE_COLOR_PURPLE{0.76, 0.3, 0.96};
inline constexpr engine::Color PIECE_COLOR_ORANGE{0.87, 0.43, 0.24};
inline constexpr std::array<engine::Color, 7> PIECE_COLORS = {PIECE_COLOR_RED,   PIECE_COLOR_YELLOW, PIECE_COLOR_PINK,
                                                              PIECE_COLOR_GREEN, PIECE_COLOR_BLUE,   PIECE_COLOR_PURPLE,
                                                              PIECE_COLOR_ORANGE};
inline constexpr std::array<engine::Color, 8> BRIGHT_COLORS = {
    engine::Color{0.66, 0.03, 0.94}, engine::Color{0.03, 0.05, 0.94}, engine::Color{0.94, 0.76, 0.03},
    engine::Color{0.94, 0.03, 0.23}, engine::Color{0.94, 0.93, 0.03}, engine::Color{0.94, 0.46, 0.04},
    engine::Color{0.03, 0.86, 0.95}, engine::Color{0.37, 0.94, 0.04}};

class BackgroundManager {
public:
    static constexpr int FADE_IN_MS = 3000;
    static constexpr int FADE_OUT_MS = 2500;

    // The rectangle covers width x height (the whole visible content area).
    BackgroundManager(engine::Tweens& tweens, engine::Random& random, double width, double height);
    // Cancels its fades (the rectangles go with their group).
    ~BackgroundManager();
    BackgroundManager(const BackgroundManager&) = delete;
    BackgroundManager& operator=(const BackgroundManager&) = delete;

    void init(std::shared_ptr<engine::Group> group);
    void loadBackground();
    const std::shared_ptr<engine::Rect>& current() const { return current_; }

private:
    engine::Tweens& tweens_;
    engine::Random& random_;
    double width_, height_;
    std::string tag_;
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Rect> current_;
};
