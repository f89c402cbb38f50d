#pragma once
// Analytics: the front to the analytics service. It starts the service's
// client with the build's keys and passes the game's design events on
// unchanged. The keys are settings, empty by default; they go to the client
// only and are never logged or saved.
//
// AnalyticsLog is our own stand-in client: each event appended as one line
// of JSON to "analytics.jsonl" in the data folder (the run's time in ms, the
// type, the id and the event's fields; no key and nothing about the player),
// and kept in memory for the run.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/build-flavour.h"

namespace engine {
class DocumentStore;
}

struct AnalyticsEventParams {
    std::string event_id = {};
    std::optional<int> level = std::nullopt;
    std::optional<int> livesLeft = std::nullopt;
    std::optional<std::string> mode = std::nullopt;
    bool operator==(const AnalyticsEventParams&) const = default;
};

// The game key and secret key of each build (settings).
struct AnalyticsKeys {
    std::string iOSGameKey = {};
    std::string iOSSecretKey = {};
    std::string androidGameKey = {};
    std::string androidSecretKey = {};
    std::string amazonGameKey = {};
    std::string amazonSecretKey = {};
};

struct AnalyticsClientSetup {
    std::string gameKey;
    std::string secretKey;
    std::string build = "1.0";
    bool debug = false;      // the desktop: debug mode on ...
    bool sendEvents = true;  // ... and nothing sent
    bool sendWhileRoaming = false;
    bool archiveEvents = true;  // kept on the device until they can be sent
    bool reportErrors = true;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void start(const AnalyticsClientSetup& /*setup*/) {}
    virtual void addEvent(const std::string& /*type*/, const AnalyticsEventParams& /*params*/) {}
};

class Analytics {
public:
    explicit Analytics(AnalyticsClient& client, BuildFlavour flavour = BuildFlavour::desktop, AnalyticsKeys keys = {});

    // Picks the build's keys and starts the client (once, with the managers).
    void init();
    void logEvent(const std::string& type, const AnalyticsEventParams& params);

private:
    AnalyticsClient& client_;
    BuildFlavour flavour_;
    AnalyticsKeys keys_;
};

class AnalyticsLog : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    struct Event {
        std::string type;
        AnalyticsEventParams params;
    };

    // Without a store the events stay in memory; `now` answers the time of
    // an event in ms (none: 0).
    explicit AnalyticsLog(engine::DocumentStore* store = nullptr, std::function<double()> now = {});

    void start(const AnalyticsClientSetup& setup) override;
    void addEvent(const std::string& type, const AnalyticsEventParams& params) override;

    const std::vector<Event>& events() const { return events_; }
    // The ids of the logged events, in order.
    std::vector<std::string> eventIds() const;
    bool started() const { return started_; }
    bool debug() const { return debug_; }

    // One event as its line of JSON.
    static std::string line(double time, const std::string& type, const AnalyticsEventParams& params);

private:
    engine::DocumentStore* store_;
    std::function<double()> now_;
    std::vector<Event> events_;
    bool started_ = false;
    bool debug_ = false;
};
