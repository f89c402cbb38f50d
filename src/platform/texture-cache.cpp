/*
 * Shares loaded textures by path through weak pointers, so the cache itself keeps none alive.
 */
#include "platform/texture-cache.h"

namespace engine {

std::shared_ptr<Texture> TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        if (auto live = it->second.lock()) return live;
    }
    if (!loader_) return nullptr;
    auto texture = loader_(path);
    if (texture) {
        textures_[path] = texture;
    } else if (it != textures_.end()) {
        // A failed reload drops the expired entry. Other expired entries stay in the map, and
        // liveCount() skips them.
        textures_.erase(it);
    }
    return texture;
}

std::size_t TextureCache::liveCount() const {
    std::size_t n = 0;
    for (const auto& [path, weak] : textures_) n += weak.expired() ? 0 : 1;
    return n;
}

}  // namespace engine
