#pragma once
// FolderCloud: the cloud service played by a folder that several runs (the
// player's "devices") share. Developer strings are files under
// "developer/", each map of latest strings a folder under "latest/"; every
// write is atomic. Another device's write is simply a file changed there.
//
// Readiness: the service is ready READY_AFTER_MS after it starts (its first
// sync). Writes made before then are held in order and lose nothing: they go
// out when it becomes ready, and reads see them meanwhile.
//
// Conflicts: the service remembers each developer string as this device last
// saw it. A write finding the file changed by someone else since then is not
// made: the key is in conflict, holding both values, until it is resolved.
// Every POLL_MS it looks for files changed by others and tells NEW_DATA; each
// of its own writes that went out is told as UPLOAD_COMPLETE.
//
// Keys are the game's own fixed names: anything but letters, digits, '_' and
// '-' (at most 64) is refused, so no key can reach outside the folder.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/scope.h"
#include "platform/timers.h"
#include "player/cloud-sync.h"

class FolderCloud : public CloudSyncService {
public:
    static constexpr engine::Ms READY_AFTER_MS = 2000;
    static constexpr engine::Ms POLL_MS = 1000;

    FolderCloud(std::filesystem::path folder, engine::Timers& timers);
    // Writes still held for the first sync go to the folder: none is lost.
    ~FolderCloud() override;
    FolderCloud(const FolderCloud&) = delete;
    FolderCloud& operator=(const FolderCloud&) = delete;

    // Starts the first sync and the folder's poll.
    void start();

    bool isReady() const override { return ready_; }
    CloudDeveloperString developerString(const std::string& key) const override;
    void setDeveloperString(const std::string& key, const std::string& text) override;
    void resolveConflict(const std::string& key, const std::string& text) override;
    std::vector<std::string> latestKeys(const std::string& map) const override;
    std::optional<std::string> latestString(const std::string& map, const std::string& key) const override;
    void setLatestString(const std::string& map, const std::string& key, const std::string& text) override;
    Listener& events() override { return events_; }

    // Writes waiting for the first sync.
    std::size_t pendingCount() const { return pending_.size(); }
    const std::filesystem::path& folder() const { return folder_; }

    static bool isValidKey(const std::string& key);

private:
    struct Write {
        std::string map;  // empty for a developer string
        std::string key;
        std::string text;
    };
    struct Conflict {
        std::string device;
        std::string cloud;
    };

    void becomeReady();
    void poll();
    // Makes one write now; false when it made a conflict instead.
    bool apply(const Write& write);
    std::optional<std::string> readDeveloper(const std::string& key) const;
    engine::DocumentStore latestStore(const std::string& map) const;

    std::filesystem::path folder_;
    engine::Timers& timers_;
    engine::DocumentStore developer_;
    Listener events_;
    bool ready_ = false;
    std::vector<Write> pending_;
    // Each developer string as this device last saw it (nothing: absent).
    std::map<std::string, std::optional<std::string>> seen_;
    std::map<std::string, Conflict> conflicts_;
    engine::Scope scope_;
};
