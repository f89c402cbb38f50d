/*
 * Describes devices from a fixed table, reads language and country out of a locale string, and
 * hands addresses to another program. UrlOpener::open() passes an address on only once isAllowed()
 * accepts it and a handler is set; desktopOpener() supplies such a handler, which does no check of
 * its own.
 */
#include "platform/device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace engine {

namespace {

struct Profile {
    const char* name;
    DeviceRecord record;
};

// Environment, language and country keep DeviceRecord's defaults.
DeviceRecord make(const char* model, const char* platform, const char* store, int w, int h) {
    DeviceRecord d;
    d.model = model;
    d.platform = platform;
    d.targetAppStore = store;
    d.pixelWidth = w;
    d.pixelHeight = h;
    return d;
}

const std::array<Profile, 7>& profiles() {
    // Built on first use and kept, so the pointers findDeviceProfile() gives out stay valid.
    static const std::array<Profile, 7> list{{
        {"desktop", make("Desktop", "Linux", "none", 1280, 800)},
        {"ipad", make("iPad", "iPhone OS", "apple", 1024, 768)},
        {"iphone", make("iPhone", "iPhone OS", "apple", 1136, 640)},
        {"android-phone", make("Nexus 5", "Android", "google", 1920, 1080)},
        {"android-small", make("Galaxy S2", "Android", "google", 800, 480)},
        {"android-tablet", make("Nexus 7", "Android", "google", 1024, 600)},
        {"kindle", make("KFOT", "Android", "amazon", 1024, 600)},
    }};
    return list;
}

}  // namespace

const DeviceRecord* findDeviceProfile(const std::string& name) {
    for (const auto& p : profiles()) {
        if (name == p.name) return &p.record;
    }
    return nullptr;
}

std::vector<std::string> deviceProfileNames() {
    std::vector<std::string> names;
    for (const auto& p : profiles()) names.emplace_back(p.name);
    return names;
}

void readSystemLocale(const char* value, std::string& language, std::string& country) {
    // The defaults go in first, so each early return leaves a full answer.
    language = "en";
    country = "US";
    if (!value || !*value) return;
    std::string v(value);
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return;
    // "de_AT.UTF-8" becomes "de_AT", then "de" and "AT".
    v = v.substr(0, v.find_first_of(".@"));
    const auto sep = v.find_first_of("_-");
    std::string lang = v.substr(0, sep);
    // Without the test, npos + 1 would wrap to 0 and "de" would become its own country.
    std::string ctry = sep == std::string::npos ? "" : v.substr(sep + 1);
    auto alpha = [](const std::string& s) {
        return !s.empty() && s.size() <= 3 &&
               std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
    };
    if (!alpha(lang)) return;
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    language = lang;
    if (alpha(ctry)) {
        for (auto& c : ctry) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        country = ctry;
    } else {
        // A language without a usable country gives an empty country, not "US": "eo" gives "eo"
        // and "".
        country.clear();
    }
}

bool UrlOpener::isAllowed(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "mailto:", "market://", "itms-apps://", "amzn://"};
    const bool known =
        std::any_of(std::begin(schemes), std::end(schemes), [&](const char* s) { return url.rfind(s, 0) == 0; });
    // No control characters or spaces: the address goes to another program.
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
    return known && clean;
}

bool UrlOpener::open(const std::string& url) {
    if (!isAllowed(url) || !handler_) return false;
    return handler_(url);
}

UrlOpener::Handler UrlOpener::desktopOpener() {
    return [](const std::string& url) {
        std::string program = "xdg-open";
        std::string arg = url;
        // argv takes writable char pointers, hence the local copies; the child has its own, so
        // these may go when the handler returns.
        char* argv[] = {program.data(), arg.data(), nullptr};
        pid_t pid = 0;
        // Success means only that the program started, not that the address opened.
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
        // Reap the opener without holding up the frame loop.
        std::thread([pid] {
            int status = 0;
            // Collects the child's exit status; otherwise it would stay a zombie for as long as
            // the engine runs.
            waitpid(pid, &status, 0);
        }).detach();
        return true;
    };
}

}  // namespace engine
