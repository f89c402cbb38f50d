#pragma once
// Where the screen's frame goes in a window of any size: scaled evenly to
// fit, centred, with even bars on the two sides that are left over; and the
// way back from a window pixel to a screen pixel (the mouse).

namespace engine {

struct Letterbox {
    double scale = 1;    // window pixels per screen pixel
    double offsetX = 0;  // top-left corner of the frame in the window
    double offsetY = 0;
    double width = 0;  // the frame's size in the window
    double height = 0;

    double toScreenX(double windowX) const { return (windowX - offsetX) / scale; }
    double toScreenY(double windowY) const { return (windowY - offsetY) / scale; }
};

// A frame of screenW x screenH pixels in a window of windowW x windowH.
Letterbox fitLetterbox(int screenW, int screenH, int windowW, int windowH);

}  // namespace engine
