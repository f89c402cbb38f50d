#pragma once
// The device record and system services the game reads: model, platform,
// environment, target store, pixel size and locale; opening an address.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct DeviceRecord {
    std::string model = "Desktop";
    std::string platform = "Linux";       // "iPhone OS", "Android", "WinPhone" on phones
    std::string environment = "device";   // or "simulator"
    std::string targetAppStore = "none";  // "apple", "google", "amazon", "none"
    int pixelWidth = 1280;                // as the screen is held (landscape here)
    int pixelHeight = 800;
    std::string language = "en";  // ISO 639-1
    std::string country = "US";   // ISO 3166-1

    // The short and the long side of the screen in pixels.
    int shortSide() const { return pixelWidth < pixelHeight ? pixelWidth : pixelHeight; }
    int longSide() const { return pixelWidth < pixelHeight ? pixelHeight : pixelWidth; }
};

// Built-in device profiles for the headless driver's --device option.
// "desktop" is ours: a landscape window at content scale 2.
const DeviceRecord* findDeviceProfile(const std::string& name);
std::vector<std::string> deviceProfileNames();

// Language and country of the system locale (LC_ALL, LC_MESSAGES, LANG),
// "en"/"US" when unset or "C"/"POSIX".
void readSystemLocale(const char* localeValue, std::string& language, std::string& country);

// Opens an address in the browser. The default runs the desktop's opener
// (SDL_OpenURL in a window); never through a shell. Tests inject their own.
class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Only http, https, mailto and market/itms-style store addresses are opened.
    bool open(const std::string& url);
    static bool isAllowed(const std::string& url);
    // A handler that runs the desktop's "xdg-open" with the address as its
    // only argument (an argument vector, no shell).
    static Handler desktopOpener();

private:
    Handler handler_;
};

}  // namespace engine
