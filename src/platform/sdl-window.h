#pragma once
// The SDL window: a resizable window whose frames the software renderer
// draws at the window's own pixel size, the screen's frame scaled evenly
// into it with even black bars where the shapes differ. The window is made
// once, hidden, with the flags of its presentation path (presentation.h),
// and shows itself with its first frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/damage-region.h"
#include "platform/presentation.h"
#include "platform/window-mapping.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class SdlWindow {
public:
    // Opens a window for a screen of frameW x frameH pixels (shrunk evenly
    // to fit the desktop), presenting by `path` or else by what the machine
    // has. Null, with the reason, when there is no display.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int frameW, int frameH, std::string* error,
                                           std::optional<Presentation> path = std::nullopt);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Readies the frame for this window size: true when it was made anew
    // (the first time, after a resize), and must then be drawn whole.
    bool prepareFrame();
    // Where to draw: a Cairo image surface over the letterboxed part of the
    // window's pixels, valid until prepareFrame makes it anew.
    cairo_surface_t* frame() const { return frame_; }
    // Shows the changed pixels of the frame (frame coordinates).
    void present(const DamageRegion& damage);
    // Shows the whole window again (first frame, exposed).
    void presentAll();
    // The window as last presented, as PNG.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error);

    // Where the screen's frame sits in the window, in window coordinates
    // (the mouse's).
    Letterbox mouseLetterbox() const;
    std::uint32_t windowId() const;
    Presentation presentation() const { return path_; }
    // The SDL renderer's name on the renderer path ("opengl", "software").
    const std::string& rendererName() const { return rendererName_; }
    bool isAccelerated() const { return accelerated_; }
    // Presents so far (each sends pixels to the screen).
    std::uint64_t presentCount() const { return presents_; }
    SDL_Window* native() const { return window_; }

private:
    SdlWindow() = default;
    bool openRenderer();
    // The window's pixels as a surface of its pixel size, and its size.
    void makeCanvas(int width, int height);
    void releaseCanvas();
    void showOnce();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* windowSurface_ = nullptr;  // the surface path's pixels, SDL's
    cairo_surface_t* canvas_ = nullptr;     // the whole window's pixels
    cairo_surface_t* frame_ = nullptr;      // the letterboxed part of them
    int frameX_ = 0;
    int frameY_ = 0;
    int canvasW_ = 0;
    int canvasH_ = 0;
    int screenW_ = 0;
    int screenH_ = 0;
    Presentation path_ = Presentation::surface;
    std::string rendererName_;
    bool accelerated_ = false;
    bool videoStarted_ = false;
    bool shown_ = false;
    std::uint64_t presents_ = 0;
};

// Opens an address with the desktop's browser (SDL_OpenURL; no shell).
bool openUrlInDesktop(const std::string& url);
// Shows a message in the desktop's message box (SDL_ShowSimpleMessageBox),
// over no window; it waits until the player closes it.
void showDesktopMessageBox(const std::string& title, const std::string& text);

}  // namespace engine
