#pragma once
// The art's physics outlines as the engine's fixtures.

#include <vector>

#include "art/physics-shape-set.h"
#include "platform/physics.h"

std::vector<engine::PhysicsFixture> physicsFixturesOf(const std::vector<art::ShapeFixture>& shapes);
