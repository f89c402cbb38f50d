#pragma once
// Files: the documents store of whole records in named files, written
// atomically, and read-only access to the installed resources.

#include <cstdint>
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

    // What claiming the folder found.
    enum class Claim {
        owned,  // this store holds the folder for its lifetime
        busy,   // another running process holds it
        failed  // the folder or its lock file cannot be used
    };

    explicit DocumentStore(std::filesystem::path directory);
    ~DocumentStore();
    DocumentStore(DocumentStore&& other) noexcept;
    DocumentStore& operator=(DocumentStore&& other) noexcept;
    DocumentStore(const DocumentStore&) = delete;
    DocumentStore& operator=(const DocumentStore&) = delete;

    const std::filesystem::path& directory() const { return dir_; }

    // Makes this store the one writer of its folder until it is destroyed:
    // the folder is made (0700) when missing, an advisory lock is taken on
    // its lock file, and temporary files a killed run left are removed. Two
    // processes on one folder would tear each other's records, so a second
    // one is answered `busy` and must not write.
    Claim claim(std::string* error = nullptr);

    // Writes the whole file atomically: a temporary file of its own (a fresh
    // name, created exclusively, never through a link) in the same directory,
    // written, flushed, synced and renamed over the old one. A write that
    // fails or is cut short leaves the old file whole. Saved files are 0600;
    // a folder the store makes is 0700. Names are plain file names (no
    // directories, no ".."); others are refused.
    bool write(std::string_view name, std::string_view data, std::string* error = nullptr);
    std::optional<std::string> read(std::string_view name) const;
    // The size of a document in bytes; nothing when it is not a regular file.
    std::optional<std::uintmax_t> size(std::string_view name) const;
    bool exists(std::string_view name) const;
    bool remove(std::string_view name);
    // Full path of a document (for the earlier edition's files); nothing for a bad name.
    std::optional<std::filesystem::path> pathOf(std::string_view name) const;

    static bool isValidName(std::string_view name);
    // A temporary file of a write in progress (or left by a killed run).
    static bool isTemporaryName(std::string_view name);
    // The lock file's name in the folder.
    static constexpr const char* LOCK_NAME = ".lock";
    void setFailureHook(FailureHook hook) { failAt_ = std::move(hook); }

private:
    bool makeDirectory(std::string* error) const;
    void removeLeftovers() const;

    std::filesystem::path dir_;
    FailureHook failAt_;
    int lockFd_ = -1;
    // Parts of each temporary name, with the process id.
    unsigned writes_ = 0;
    unsigned salt_ = 0;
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
