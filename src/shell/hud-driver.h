#pragma once
// The headless driver's view of the menu hud and the banners: the `hud` and
// `banner` fields, and `earn KIND AMOUNT X Y` (test fixtures only), which
// starts an earn effect of energy, money, life or powerup from the
// centre-relative point, as a reward does after its grant (`grant` first).

namespace engine {
class DriverRegistry;
}
class Banners;
class Hud;

void registerHudDriver(engine::DriverRegistry& registry, Hud& hud, Banners& banners);
