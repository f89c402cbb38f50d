/*
 * Keeps strings as files in a shared folder and detects when two runs have written the same one.
 * Before readiness the setters only append to `pending_`, and the getters search it before the
 * disk; `becomeReady` then sends the queue through `apply`, which later writes reach directly.
 * `apply` compares a file with `seen_` to find conflicts, and `poll` does so to find news. Until
 * `start` sets the timers going, nothing makes the service ready.
 */
#include "player/folder-cloud.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

FolderCloud::FolderCloud(fs::path folder, engine::Timers& timers)
    : folder_(std::move(folder)), timers_(timers), developer_(folder_ / "developer") {}

FolderCloud::~FolderCloud() {
    for (const Write& w : pending_) apply(w);
}

// A dot or a slash fails the test, so ".." and paths are refused, and so are names with an
// extension met while listing a folder.
bool FolderCloud::isValidKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void FolderCloud::start() {
    std::error_code ec;
    fs::create_directories(folder_ / "developer", ec);
    fs::create_directories(folder_ / "latest", ec);
    for (const auto& entry : fs::directory_iterator(folder_ / "developer", ec)) {
        const std::string key = entry.path().filename().string();
        // The first baseline for `apply` and `poll`; without it, files already there would look
        // like another device's change.
        if (isValidKey(key)) seen_[key] = readDeveloper(key);
    }
    scope_.keep(timers_, timers_.start(READY_AFTER_MS, 1, [this](const engine::TimerEvent&) { becomeReady(); }));
    scope_.keep(timers_, timers_.start(POLL_MS, 0, [this](const engine::TimerEvent&) { poll(); }));
}

std::optional<std::string> FolderCloud::readDeveloper(const std::string& key) const { return developer_.read(key); }

engine::DocumentStore FolderCloud::latestStore(const std::string& map) const {
    return engine::DocumentStore(folder_ / "latest" / map);
}

void FolderCloud::becomeReady() {
    ready_ = true;
    // The queue is emptied before the events go out, so listeners read the folder's state,
    // conflicts included, instead of the held texts.
    const std::vector<Write> held = std::move(pending_);
    pending_.clear();
    for (const Write& w : held) apply(w);
    events_.dispatch(CloudSyncEvent::firstSync);
    if (!held.empty()) events_.dispatch(CloudSyncEvent::uploadComplete);
}

bool FolderCloud::apply(const Write& write) {
    // An empty map name marks a developer string; `setLatestString` lets no empty map through, so
    // the two kinds cannot mix.
    if (!write.map.empty()) {
        std::error_code ec;
        fs::create_directories(folder_ / "latest" / write.map, ec);
        latestStore(write.map).write(write.key, write.text);
        return true;
    }
    const auto current = readDeveloper(write.key);
    const auto seen = seen_.find(write.key);
    const std::optional<std::string> before = seen == seen_.end() ? std::nullopt : seen->second;
    // Example: last seen "A", file now "B". Writing "C" makes a conflict with device "C" and cloud
    // "B" and leaves the file alone; writing "B" makes none, as both sides agree.
    if (current != before && current != write.text) {
        // Someone else wrote the key since this device last saw it.
        conflicts_[write.key] = Conflict{write.text, current.value_or("")};
        return false;
    }
    developer_.write(write.key, write.text);
    seen_[write.key] = write.text;
    return true;
}

void FolderCloud::poll() {
    bool changed = false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_ / "developer", ec)) {
        const std::string key = entry.path().filename().string();
        if (!isValidKey(key) || conflicts_.count(key)) continue;
        auto current = readDeveloper(key);
        // A file met for the first time gets an empty entry here, so its text differs and counts
        // as new data.
        auto& seen = seen_[key];
        if (current != seen) {
            seen = std::move(current);
            changed = true;
        }
    }
    if (changed) events_.dispatch(CloudSyncEvent::newData);
}

CloudDeveloperString FolderCloud::developerString(const std::string& key) const {
    CloudDeveloperString s;
    if (!isValidKey(key)) return s;
    // Newest first, because the queue may hold several writes of one key.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->map.empty() && it->key == key) {
            s.value = it->text;
            return s;
        }
    }
    s.value = readDeveloper(key);
    if (auto c = conflicts_.find(key); c != conflicts_.end()) {
        s.inConflict = true;
        s.deviceValue = c->second.device;
        s.cloudValue = c->second.cloud;
    }
    return s;
}

void FolderCloud::setDeveloperString(const std::string& key, const std::string& text) {
    if (!isValidKey(key)) return;
    if (!ready_) {
        pending_.push_back({"", key, text});
        return;
    }
    // The result is not used: the event below follows a conflict too, and gives listeners the
    // occasion to look for it.
    apply({"", key, text});
    // The upload is told on the next frame, as a real service answers later.
    scope_.keep(timers_, timers_.start(1, 1, [this](const engine::TimerEvent&) {
        events_.dispatch(CloudSyncEvent::uploadComplete);
    }));
}

// Writes without the comparison in `apply`. `seen_` must follow, or the next poll would report the
// chosen text as another device's change.
void FolderCloud::resolveConflict(const std::string& key, const std::string& text) {
    if (!isValidKey(key)) return;
    conflicts_.erase(key);
    developer_.write(key, text);
    seen_[key] = text;
}

std::vector<std::string> FolderCloud::latestKeys(const std::string& map) const {
    std::vector<std::string> keys;
    if (!isValidKey(map)) return keys;
    for (const auto& w : pending_)
        if (w.map == map && std::find(keys.begin(), keys.end(), w.key) == keys.end()) keys.push_back(w.key);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_ / "latest" / map, ec)) {
        const std::string key = entry.path().filename().string();
        if (isValidKey(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<std::string> FolderCloud::latestString(const std::string& map, const std::string& key) const {
    if (!isValidKey(map) || !isValidKey(key)) return std::nullopt;
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (it->map == map && it->key == key) return it->text;
    return latestStore(map).read(key);
}

void FolderCloud::setLatestString(const std::string& map, const std::string& key, const std::string& text) {
    if (!isValidKey(map) || !isValidKey(key)) return;
    if (!ready_) {
        pending_.push_back({map, key, text});
        return;
    }
    apply({map, key, text});
}
