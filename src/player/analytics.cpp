/*
 * Picks a build's keys and sending mode for an analytics client, and provides a client that
 * records events itself. Analytics holds its client by reference, so the client must outlive it.
 * AnalyticsLog records events whether or not start was called.
 */
#include "player/analytics.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/files.h"

Analytics::Analytics(AnalyticsClient& client, BuildFlavour flavour, AnalyticsKeys keys)
    : client_(client), flavour_(flavour), keys_(std::move(keys)) {}

void Analytics::init() {
    AnalyticsClientSetup setup;
    auto use = [&setup](const std::string& game, const std::string& secret) {
        setup.gameKey = game;
        setup.secretKey = secret;
    };
    if (flavour_ == BuildFlavour::amazon) {
        use(keys_.amazonGameKey, keys_.amazonSecretKey);
    } else if (flavour_ == BuildFlavour::android) {
        use(keys_.androidGameKey, keys_.androidSecretKey);
    } else {
        use(keys_.iOSGameKey, keys_.iOSSecretKey);
        // The desktop runs the iOS pair in debug mode, and sends nothing.
        setup.debug = flavour_ == BuildFlavour::desktop;
        // On iOS debug is false, so events are sent; the other two branches keep the defaults,
        // which do the same.
        setup.sendEvents = !setup.debug;
    }
    client_.start(setup);
}

void Analytics::logEvent(const std::string& type, const AnalyticsEventParams& params) {
    client_.addEvent(type, params);
}

AnalyticsLog::AnalyticsLog(engine::DocumentStore* store, std::function<double()> now)
    : store_(store), now_(std::move(now)) {}

void AnalyticsLog::start(const AnalyticsClientSetup& setup) {
    // The keys are not kept: the stand-in sends nothing anywhere.
    started_ = true;
    debug_ = setup.debug;
}

// Fields that are unset are left out rather than written as null. dump without an indent escapes
// line breaks inside strings, so an event stays on one line.
std::string AnalyticsLog::line(double time, const std::string& type, const AnalyticsEventParams& params) {
    nlohmann::json j = {{"time", time}, {"type", type}, {"id", params.event_id}};
    if (params.level) j["level"] = *params.level;
    if (params.livesLeft) j["livesLeft"] = *params.livesLeft;
    if (params.mode) j["mode"] = *params.mode;
    return j.dump();
}

void AnalyticsLog::addEvent(const std::string& type, const AnalyticsEventParams& params) {
    // Kept in memory first, so the event is there even when no file can be written.
    events_.push_back(Event{type, params});
    if (!store_) return;
    auto path = store_->pathOf(FILE_NAME);
    if (!path) return;
    std::error_code ec;
    // The error code overload does not throw; if the folder cannot be made, opening the file fails
    // and the line is dropped quietly.
    std::filesystem::create_directories(path->parent_path(), ec);
    // Appending keeps the lines of earlier runs, and the stream closes on return, once per event.
    std::ofstream out(*path, std::ios::app);
    out << line(now_ ? now_() : 0, type, params) << '\n';
}

// An id logged twice appears twice.
std::vector<std::string> AnalyticsLog::eventIds() const {
    std::vector<std::string> ids;
    for (const Event& e : events_) ids.push_back(e.params.event_id);
    return ids;
}
