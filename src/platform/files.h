#pragma once
// Files: the documents store of whole records in named files, written
// atomically, and read-only access to the installed resources.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The default documents directory: $XDG_DATA_HOME/prismora, else
// ~/.local/share/prismora (from the given environment values).
std::filesystem::path defaultDocumentsDirectory(const char* xdgDataHome, const char* home);
// The default caches directory: $XDG_CACHE_HOME/prismora, else ~/.cache/prismora.
std::filesystem::path defaultCachesDirectory(const char* xdgCacheHome, const char* home);

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

class DocumentStore {
public:
    // The steps of a write, for tests that cut one short.
    enum class WriteStep { open, write, flush, sync, rename };
    using FailureHook = std::function<bool(WriteStep)>;  // true: fail at that step

    explicit DocumentStore(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return dir_; }

    // Writes the whole file atomically: a temporary file in the same
    // directory, written, flushed, synced and renamed over the old one. A
    // write that fails or is cut short leaves the old file whole. Names are
    // plain file names (no directories, no ".."); others are refused.
    bool write(std::string_view name, std::string_view data, std::string* error = nullptr);
    std::optional<std::string> read(std::string_view name) const;
    bool exists(std::string_view name) const;
    bool remove(std::string_view name);
    // Full path of a document (for the earlier edition's files); nothing for a bad name.
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;

    static bool isValidName(std::string_view name);
    void setFailureHook(FailureHook hook) { failAt_ = std::move(hook); }

private:
    std::filesystem::path dir_;
    FailureHook failAt_;
};

// Reads files under the resource root only: absolute paths and paths that
// leave the root (through "..", or a link pointing outside) are refused.
class ResourceReader {
public:
    explicit ResourceReader(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // The full path of a resource that exists under the root, or nothing.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;
    bool exists(std::string_view relative) const { return resolve(relative).has_value(); }
    std::optional<std::string> read(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
