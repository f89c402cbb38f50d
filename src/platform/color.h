#pragma once
// A colour with components from 0 to 1.

namespace engine {

struct Color {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace engine
