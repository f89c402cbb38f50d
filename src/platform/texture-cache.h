#pragma once
// Textures shared by path. The renderer supplies the loader; a texture lives
// while any image sheet (and so any image or sprite on it) holds it.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Pixel data of one image file, defined by the renderer.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
};

class TextureCache {
public:
    using Loader = std::function<std::shared_ptr<Texture>(const std::string& path)>;

    void setLoader(Loader loader) { loader_ = std::move(loader); }
    // The texture of that file: the live one if any holder remains, else a new
    // load. Null when no loader is set or the load fails.
    std::shared_ptr<Texture> get(const std::string& path);
    // Textures still held by someone.
    std::size_t liveCount() const;

private:
    Loader loader_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;
};

}  // namespace engine
