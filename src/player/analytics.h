#pragma once
// Analytics: the front to the analytics service. This build has no client:
// the design events are kept in order and sent nowhere.

#include <optional>
#include <string>
#include <vector>

struct AnalyticsEventParams {
    std::string event_id = {};
    std::optional<int> level = std::nullopt;
    std::optional<int> livesLeft = std::nullopt;
    std::optional<std::string> mode = std::nullopt;
    bool operator==(const AnalyticsEventParams&) const = default;
};

class Analytics {
public:
    struct Event {
        std::string type;
        AnalyticsEventParams params;
    };

    void logEvent(const std::string& type, const AnalyticsEventParams& params);

    const std::vector<Event>& events() const { return events_; }
    // The ids of the logged events, in order.
    std::vector<std::string> eventIds() const;

private:
    std::vector<Event> events_;
};
