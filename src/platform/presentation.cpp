/*
 * Decides how frames reach the window: an explicit request wins, then the machine is probed from
 * the cheapest test to the dearest, and each outcome carries its reason. OpenGL is tried only once
 * a device node has been found, and the probe's window and context are gone before the choice is
 * returned.
 */
#include "platform/presentation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

namespace engine {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

bool hasGpuDevice() {
    std::error_code ec;
    // With the error code, a missing /dev/dri gives an empty walk instead of an exception, which
    // counts as no GPU.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
}

// The OpenGL renderer string of a hidden window's context; empty when
// OpenGL cannot be had at all.
std::string probeGlRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return "";
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        // Looked up at run time, so nothing here links against OpenGL.
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            // Copied into name now, because the string belongs to the context deleted below.
            if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

}  // namespace

std::optional<Presentation> presentationNamed(std::string_view name) {
    if (name == "surface") return Presentation::surface;
    if (name == "renderer") return Presentation::renderer;
    return std::nullopt;
}

const char* presentationName(Presentation path) { return path == Presentation::surface ? "surface" : "renderer"; }

bool isSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

PresentationChoice choosePresentation() {
    if (const char* asked = std::getenv("PRISMORA_PRESENTATION")) {
        // An unknown name is ignored and detection goes on as if nothing had been asked.
        if (auto path = presentationNamed(asked)) return {*path, std::string("asked for by PRISMORA_PRESENTATION")};
    }
    if (!hasGpuDevice()) return {Presentation::surface, "no GPU device"};
    const std::string gl = probeGlRenderer();
    if (gl.empty()) return {Presentation::surface, "no OpenGL"};
    if (isSoftwareRasterizer(gl)) return {Presentation::surface, "OpenGL is a software rasterizer (" + gl + ")"};
    return {Presentation::renderer, "OpenGL on " + gl};
}

}  // namespace engine
