#pragma once
// The game's sound effects, each drawn by a short recipe of its own.

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace sounds {

struct EffectRecipe {
    std::string name;  // the file name without folder and ending
    std::function<synth::Buffer()> make;
};

std::vector<EffectRecipe> effectRecipes();

}  // namespace sounds
