#include "player/analytics.h"

void Analytics::logEvent(const std::string& type, const AnalyticsEventParams& params) {
    events_.push_back(Event{type, params});
}

std::vector<std::string> Analytics::eventIds() const {
    std::vector<std::string> ids;
    for (const Event& e : events_) ids.push_back(e.params.event_id);
    return ids;
}
