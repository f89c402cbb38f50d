/*
 * Connects the menu hud and the banners to the headless driver: two state fields that ask the live
 * objects when read, and one command that starts an earn effect. The callbacks hold references, so
 * the registry, the hud and the banners must outlive the registration.
 */
#include "shell/hud-driver.h"

#include <map>
#include <string>

#include "platform/driver-registry.h"
#include "shell/banners.h"
#include "shell/hud.h"

void registerHudDriver(engine::DriverRegistry& registry, Hud& hud, Banners& banners) {
    registry.registerState("hud", [&hud] { return hud.state(); });
    registry.registerState("banner", [&banners] { return banners.state(); });
    registry.registerCommand("earn", "earn energy|money|life|powerup AMOUNT X Y",
                             [&registry, &hud](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
                                 // A returned string is the message of a refused command; nullopt
                                 // means the effect was started.
                                 if (!registry.testFixtures())
                                     return std::string("earn: refused (the driver runs without --test-fixtures)");
                                 static const std::map<std::string, EarnKind, std::less<>> kinds = {
                                     {"energy", EarnKind::energy},
                                     {"money", EarnKind::money},
                                     {"life", EarnKind::life},
                                     {"powerup", EarnKind::powerUp}};
                                 const std::string usage = "usage: earn energy|money|life|powerup AMOUNT X Y";
                                 if (args.size() != 4) return usage;
                                 const auto kind = kinds.find(args[0]);
                                 const auto amount = engine::parseDriverInteger(args[1]);
                                 const auto x = engine::parseDriverNumber(args[2]);
                                 const auto y = engine::parseDriverNumber(args[3]);
                                 // Arguments are checked before the hud's visibility, so bad input
                                 // gets the usage text even while the hud is hidden. `earn money 5
                                 // -150 -50` passes, an amount of 0 does not.
                                 if (kind == kinds.end() || !amount || *amount < 1 || !x || !y) return usage;
                                 if (!hud.isShowing()) return std::string("earn: the hud is not on the screen");
                                 // Nothing is granted here: with 100 held and no grant first, an
                                 // amount of 5 makes the counter read 95 until the flight lands,
                                 // then 100 again.
                                 hud.showEarnEffect(kind->second, *amount, *x, *y);
                                 return std::nullopt;
                             });
}
