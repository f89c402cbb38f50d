#pragma once
// What a renderer hands to display objects when they draw. The engine layer's
// logic never looks inside; the renderer keeps its own drawing state in it.

namespace engine {

class TextureCache;

struct RenderContext {
    void* native = nullptr;            // the renderer's drawing handle (e.g. a cairo_t*)
    TextureCache* textures = nullptr;  // shared textures, keyed by path
    double contentScale = 1;           // pixels per content unit
    double alpha = 1;                  // accumulated opacity of the parents
};

}  // namespace engine
