#pragma once
// The cloud key-value synchronisation service of the Amazon build, as the
// game uses it: a readiness test; developer strings, synchronised with
// conflict detection (each in conflict holds the device's and the cloud's
// value until the game resolves it); maps of latest strings, of which the
// latest write wins; and events telling that data came in or went out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/listener-list.h"

enum class CloudSyncEvent { newData, uploadComplete, throttled, diskWriteComplete, firstSync };

struct CloudDeveloperString {
    std::optional<std::string> value;  // the current value, nothing when never set
    bool inConflict = false;
    std::string deviceValue;  // while in conflict: the value this device wrote
    std::string cloudValue;   // while in conflict: the value another device wrote
};

class CloudSyncService {
public:
    using Listener = engine::ListenerList<void(CloudSyncEvent)>;

    virtual ~CloudSyncService() = default;

    virtual bool isReady() const = 0;

    virtual CloudDeveloperString developerString(const std::string& key) const = 0;
    virtual void setDeveloperString(const std::string& key, const std::string& text) = 0;
    // Writes the chosen value and ends the key's conflict.
    virtual void resolveConflict(const std::string& key, const std::string& text) = 0;

    // The keys a map of latest strings holds, and one of its values.
    virtual std::vector<std::string> latestKeys(const std::string& map) const = 0;
    virtual std::optional<std::string> latestString(const std::string& map, const std::string& key) const = 0;
    virtual void setLatestString(const std::string& map, const std::string& key, const std::string& text) = 0;

    virtual Listener& events() = 0;
};
