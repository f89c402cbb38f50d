#pragma once
// The SDL window: a resizable window with an SDL renderer (accelerated where
// the machine has it, else software) that shows frames drawn by Cairo,
// scaled evenly into the window with even bars where the shapes differ.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/window-mapping.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class SdlWindow {
public:
    // Opens a window for frames of frameW x frameH pixels (shrunk evenly to
    // fit the desktop). Null, with the reason, when there is no display.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int frameW, int frameH,
                                           std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows a Cairo ARGB32 frame of the size given at open.
    void present(cairo_surface_t* frame);
    // The window as last presented, read back from the renderer, as PNG.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error);

    // Where the frame sits in the window, in window coordinates (the mouse's).
    Letterbox mouseLetterbox() const;
    std::uint32_t windowId() const;
    bool isAccelerated() const { return accelerated_; }
    SDL_Window* native() const { return window_; }

private:
    SdlWindow() = default;
    void drawFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int frameW_ = 0;
    int frameH_ = 0;
    bool accelerated_ = false;
    bool videoStarted_ = false;
};

// Opens an address with the desktop's browser (SDL_OpenURL; no shell).
bool openUrlInDesktop(const std::string& url);

}  // namespace engine
