/*
 * One table pairs each flavour with its name, and the lookups in both directions and the list of
 * names read it, so they cannot disagree.
 */
#include "player/build-flavour.h"

namespace {
struct Named {
    BuildFlavour flavour;
    std::string_view name;
};
constexpr Named kFlavours[] = {{BuildFlavour::desktop, "desktop"},
                               {BuildFlavour::iOS, "ios"},
                               {BuildFlavour::android, "android"},
                               {BuildFlavour::amazon, "amazon"}};
}  // namespace

std::string_view flavourName(BuildFlavour flavour) {
    for (const Named& n : kFlavours)
        if (n.flavour == flavour) return n.name;
    // Reached only by a flavour without a row in the table, so a new enumerator needs its row
    // there.
    return "desktop";
}

std::optional<BuildFlavour> parseBuildFlavour(std::string_view name) {
    for (const Named& n : kFlavours)
        if (n.name == name) return n.flavour;
    return std::nullopt;
}

std::vector<std::string> buildFlavourNames() {
    std::vector<std::string> names;
    for (const Named& n : kFlavours) names.emplace_back(n.name);
    return names;
}
