#pragma once
// How a window shows its frames, chosen by what the machine has:
//   - surface: the frame is drawn straight into the window's own pixels
//     (SDL's window surface; shared memory with the X server on X11) and
//     only the changed rectangles are sent. No OpenGL is loaded, which on a
//     machine without a GPU would be a software rasterizer doing the same
//     work again at a high price in time and memory;
//   - renderer: an SDL renderer on the GPU shows the frame from a texture
//     that only the changed rectangles are uploaded to.
// Both show the same pixels, drawn by the software renderer at the window's
// pixel size.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Presentation { surface, renderer };

struct PresentationChoice {
    Presentation path = Presentation::surface;
    std::string reason;  // why, for the log
};

// A name as PRISMORA_PRESENTATION takes it ("surface", "renderer").
std::optional<Presentation> presentationNamed(std::string_view name);
const char* presentationName(Presentation path);

// Whether an OpenGL renderer string names a rasterizer that runs on the CPU
// (Mesa's llvmpipe, softpipe, swrast, or any "software" one).
bool isSoftwareRasterizer(std::string_view glRenderer);

// The path for this machine, with SDL's video already started:
// PRISMORA_PRESENTATION when it names one; else the window surface when
// there is no GPU device node or OpenGL turns out to be a software
// rasterizer (asked of a hidden window that is never shown); else the
// renderer.
PresentationChoice choosePresentation();

}  // namespace engine
