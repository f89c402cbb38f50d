// The collision outlines of the menu pieces, the reward items and the
// background bodies.

#include <gtest/gtest.h>

#include <algorithm>

#include "art/physics-shape-set.h"
#include "art/sheet-catalogue.h"

namespace {

// One expected body. vertices holds a corner count for each fixture, in fixture order: {3, 3, 4}
// means three fixtures whose shapes hold 6, 6 and 8 numbers. The limits span all fixtures of the
// body together.
struct BodyFacts {
    const char* name;
    std::vector<int> vertices;
    double density, friction;
    int category, mask;
    double minX, maxX, minY, maxY;
};

// By the usual two-way category and mask rule, category 2 with mask 3 meets its own kind and
// category 1, whose mask is 2. BOMB, category 8 with mask 12, meets its own kind and category 4,
// whose mask is 8. The two groups never meet each other.
const BodyFacts kBodies[] = {
    {"DEEP_BLUE", {3}, 2, 0, 2, 3, -46, 44, -41, 40},
    {"GEM1", {3}, 22, 1.8, 2, 3, -42, 43, -46, 41},
    {"GEM2", {5}, 24, 2, 2, 3, -39, 39, -40, 49},
    {"GEM3", {7}, 26, 2, 2, 3, -40, 42, -58, 47},
    {"GEM4", {4}, 28, 2, 2, 3, -38, 40, -40, 38},
    {"GEM5", {4}, 30, 2, 2, 3, -47, 49, -50, 45},
    {"GEM6", {5}, 32, 2, 2, 3, -38, 44, -49, 48},
    {"GEM7", {4}, 34, 2, 2, 3, -44, 41, -42, 43},
    {"GEM8", {5}, 36, 2, 2, 3, -42, 39, -46, 44},
    {"GEM9", {4}, 28, 2, 2, 3, -41, 44, -35, 47},
    {"GREEN", {5}, 10, 0.5, 2, 3, -37, 39, -48, 42},
    {"LIGHT_BLUE", {4}, 20, 1, 2, 3, -37, 45, -47, 43},
    {"ORANGE", {5}, 14, 0.5, 2, 3, -43, 45, -45, 36},
    {"PINK", {4}, 18, 1, 2, 3, -44, 54, -43, 36},
    {"RED", {4}, 16, 1, 2, 3, -35, 44, -53, 36},
    {"YELLOW", {4}, 12, 0.7, 2, 3, -34, 31, -47, 43},
    {"BOMB", {8}, 20, 1000, 8, 12, -63, 64, -62, 63},
    {"menu-bg@4x", {3, 3, 4}, 2, 10, 1, 2, -671, 747, -512, 482},
    {"menu-bg@4x (2)", {3}, 2, 0, 4, 8, -1024, -984, 728, 768},
};

// Cross product of the edges at each corner: all positive for a convex
// outline listed clockwise on screen (counter-clockwise in raw numbers).
bool convexCounterClockwise(const std::vector<double>& v) {
    const std::size_t n = v.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo wraps past the last corner, so the closing edge and the corners at its ends
        // are tested too.
        const std::size_t j = (i + 1) % n, k = (i + 2) % n;
        const double ax = v[2 * j] - v[2 * i], ay = v[2 * j + 1] - v[2 * i + 1];
        const double bx = v[2 * k] - v[2 * j], by = v[2 * k + 1] - v[2 * j + 1];
        // Zero is refused as well, so three corners in a line fail. For DEEP_BLUE the first edges
        // are (-90, 2) and (45, -81), giving 7290 - 90 = 7200, which passes.
        if (ax * by - ay * bx <= 0) return false;
    }
    return true;
}

TEST(PhysicsShapeSet, EveryBodyHasItsFixtures) {
    const art::PhysicsShapeSet set = art::physicsData();
    // The loop below only looks up listed names, so this count is what catches a body missing from
    // the table.
    EXPECT_EQ(set.data.size(), std::size(kBodies));
    for (const BodyFacts& body : kBodies) {
        SCOPED_TRACE(body.name);
        const auto& fixtures = set.get(body.name);
        // Must stop here on a mismatch, because body.vertices is indexed by fixture below.
        ASSERT_EQ(fixtures.size(), body.vertices.size());
        // Starts beyond any expected coordinate, so the first corner replaces all four values.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            const art::ShapeFixture& f = fixtures[i];
            EXPECT_EQ(f.pe_fixture_id, "");
            // Fixture positions are 1-based here, while the vector index starts at 0.
            EXPECT_EQ(set.getFixtureId(body.name, static_cast<int>(i) + 1), "");
            EXPECT_DOUBLE_EQ(f.density, body.density);
            EXPECT_DOUBLE_EQ(f.friction, body.friction);
            EXPECT_DOUBLE_EQ(f.bounce, 0);
            EXPECT_EQ(f.filter.categoryBits, body.category);
            EXPECT_EQ(f.filter.maskBits, body.mask);
            EXPECT_EQ(f.filter.groupIndex, 0);
            EXPECT_FALSE(f.radius);
            // Two numbers per corner; the convexity test and the limits loop both read the shape
            // in pairs.
            ASSERT_EQ(f.shape.size(), 2u * body.vertices[i]);
            EXPECT_GE(body.vertices[i], 3);
            EXPECT_LE(body.vertices[i], 8);  // the physics engine's limit
            EXPECT_TRUE(convexCounterClockwise(f.shape)) << "fixture " << i + 1;
            for (std::size_t k = 0; k < f.shape.size(); k += 2) {
                minX = std::min(minX, f.shape[k]);
                maxX = std::max(maxX, f.shape[k]);
                minY = std::min(minY, f.shape[k + 1]);
                maxY = std::max(maxY, f.shape[k + 1]);
            }
        }
        EXPECT_DOUBLE_EQ(minX, body.minX);
        EXPECT_DOUBLE_EQ(maxX, body.maxX);
        EXPECT_DOUBLE_EQ(minY, body.minY);
        EXPECT_DOUBLE_EQ(maxY, body.maxY);
    }
}

TEST(PhysicsShapeSet, KnownOutlinesAndScaling) {
    const art::PhysicsShapeSet plain = art::physicsData();
    EXPECT_EQ(plain.get("DEEP_BLUE")[0].shape, (std::vector<double>{44, 38, -46, 40, -1, -41}));
    EXPECT_EQ(plain.get("BOMB")[0].shape,
              (std::vector<double>{-27, -62, 30, -62, 64, -27, 64, 29, 30, 63, -27.5, 63, -63, 27, -63, -30}));
    const art::PhysicsShapeSet quarter = art::physicsData(0.25);
    const auto& bomb = quarter.get("BOMB")[0].shape;
    double minX = 1e9, maxX = -1e9;
    for (std::size_t k = 0; k < bomb.size(); k += 2) {
        minX = std::min(minX, bomb[k]);
        maxX = std::max(maxX, bomb[k]);
    }
    // BOMB reaches from -63 to 64 unscaled, and a quarter of that is -15.75 to 16.
    EXPECT_DOUBLE_EQ(minX, -15.75);
    EXPECT_DOUBLE_EQ(maxX, 16);
}

TEST(PhysicsShapeSet, EachCallBuildsASeparateSet) {
    art::PhysicsShapeSet a = art::physicsData(0.25);
    const art::PhysicsShapeSet b = art::physicsData(0.25);
    EXPECT_EQ(a.data, b.data);
    a.data["GEM1"][0].shape[0] = 99;
    EXPECT_NE(a.data, b.data);
    // A fresh set still holds 0.25, not the 99 written into the first one, so no outline data is
    // shared between calls.
    EXPECT_DOUBLE_EQ(art::physicsData(0.25).get("GEM1")[0].shape[0], 0.25);
}

TEST(PhysicsShapeSet, UnknownNamesGiveNothing) {
    const art::PhysicsShapeSet set = art::physicsData();
    EXPECT_TRUE(set.get("VIOLET").empty());
    // The body has three fixtures, so 4 lies just past the end and 0 just before the first
    // position.
    EXPECT_EQ(set.getFixtureId("menu-bg@4x", 4), "");
    EXPECT_EQ(set.getFixtureId("menu-bg@4x", 0), "");
    EXPECT_EQ(set.get("menu-bg@4x").size(), 3u);
}

TEST(PhysicsShapeSet, PieceBodiesAreTheMenuPieceFrames) {
    const art::PhysicsShapeSet set = art::physicsData();
    const art::SheetEntry* menu = art::findSheet("menu");
    ASSERT_NE(menu, nullptr);
    int pieces = 0;
    for (const art::FrameEntry& frame : menu->frames) {
        // A width of 32 is what tells the piece frames from the rest of the menu sheet.
        if (frame.width != 32) continue;
        ++pieces;
        EXPECT_FALSE(set.get(frame.name).empty()) << frame.name;
    }
    // Guards against a filter that matches too little. It equals the 19 rows of kBodies less BOMB
    // and the two backgrounds.
    EXPECT_EQ(pieces, 16);
}

}  // namespace
