#pragma once
// BuildFlavour: which store build the game runs as. The flavour picks the
// ad networks, the analytics keys, the game service's identifiers and
// whether the social network is there; the desktop build has none of the
// phone platforms and does what they leave to "other platforms".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BuildFlavour { desktop, iOS, android, amazon };

// "desktop", "ios", "android", "amazon".
std::string_view flavourName(BuildFlavour flavour);
std::optional<BuildFlavour> parseBuildFlavour(std::string_view name);
std::vector<std::string> buildFlavourNames();

inline bool isAmazonBuild(BuildFlavour f) { return f == BuildFlavour::amazon; }
// Android in both of its stores.
inline bool isAndroidBuild(BuildFlavour f) { return f == BuildFlavour::android || f == BuildFlavour::amazon; }
inline bool isiOSBuild(BuildFlavour f) { return f == BuildFlavour::iOS; }
