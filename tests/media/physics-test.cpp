/*
 * Runs a physics world inside an engine and checks where the bodies end up, against formulas or
 * known resting places. The world is attached to the engine, so stepping the engine moves the
 * bodies, and the tests read the results from the display objects that carry them. The world has
 * to be started before bodies are added, and stopping it drops them. Positions are in display
 * units with y growing downwards, while gravity and impulses work in metres, so expected values
 * are converted with PHYSICS_UNITS_PER_METRE.
 */
#include "platform/physics.h"
#include "platform/engine.h"
#include "platform/rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

using namespace engine;

namespace {

constexpr double DT = 1.0 / 60;

// The order of the members matters: the world takes the engine's log when it is built, so the
// engine comes first and is also destroyed after the world.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.log().setSink([](std::string_view) {});
        engine.log().capture(true);
        world.attach(engine);
        world.start();
        engine.stage().insert(layer);
    }

    std::shared_ptr<Rect> box(double x, double y, double w = 20, double h = 20) {
        auto r = Rect::create(w, h);
        r->setPosition(x, y);
        layer->insert(r);
        return r;
    }

    // The 1 x 1 carrier stays at the origin, so y is the height of the floor in the layer. The
    // open chain is 10000 units long, so nothing in these tests slides off its end. With no bounce
    // of its own, any rebound comes from the body that lands.
    std::shared_ptr<Rect> floorAt(double y, PhysicsFilter filter = {}) {
        auto floor = box(0, 0, 1, 1);
        auto edge = PhysicsFixture::chain({{-5000, y}, {5000, y}}, false);
        edge.filter = filter;
        edge.bounce = 0;
        EXPECT_TRUE(world.addBody(floor, BodyType::Static, {edge}));
        return floor;
    }

    // half is half the side, so a drawn box of 30 units goes with square(15).
    static PhysicsFixture square(double half) {
        return PhysicsFixture::polygon({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
    }

    Engine engine;
    PhysicsWorld world{engine.log()};
    std::shared_ptr<Group> layer = Group::create();
};

TEST_F(PhysicsTest, AThrownCircleFollowsTheArcItsNumbersGive) {
    // The board-clearing star: radius 24, density 1, a sensor, thrown with
    // (10, -30) under gravity 20.
    world.setGravity(0, 20);
    auto star = Group::create();  // a group: the star image and its sparks ride along
    star->setPosition(100, 300);
    star->insert(Rect::create(10, 10));
    layer->insert(star);
    auto circle = PhysicsFixture::circle(24);
    // A sensor reports contacts but is not pushed by them, so the flight stays a pure arc.
    circle.sensor = true;
    ASSERT_TRUE(world.addBody(star, BodyType::Dynamic, {circle}));
    world.applyLinearImpulse(*star, 10, -30);

    const double radiusMetres = 24 / PHYSICS_UNITS_PER_METRE;
    // With density 1 the mass equals the area in square metres: the radius is 24/30 = 0.8 m and
    // the mass about 2.01.
    const double mass = std::numbers::pi * radiusMetres * radiusMetres;
    // Impulse divided by mass gives the starting speed, here about 4.97 across and 14.9 upwards.
    const double vx = 10 / mass, vy = -30 / mass;  // metres per second
    double apex = 300;
    // The top is reached after 14.9/20 = 0.75 s, near frame 45, so 90 frames cover both the rise
    // and the fall.
    for (int n = 1; n <= 90; ++n) {
        engine.step();
        // The solver's step: velocity first, then position.
        double x = 100 + PHYSICS_UNITS_PER_METRE * vx * n * DT;
        // Frame k moves the star with the gravity of k frames already added, which sums to
        // n(n+1)/2 steps.
        double y = 300 + PHYSICS_UNITS_PER_METRE * (vy * n * DT + 20 * DT * DT * n * (n + 1) / 2);
        ASSERT_NEAR(star->x, x, 0.05) << "frame " << n;
        ASSERT_NEAR(star->y, y, 0.05) << "frame " << n;
        apex = std::min(apex, star->y);
    }
    // Rises v²/2g metres (about 5.6 m, 167 units at 30 units a metre), less
    // the half frame of travel that stepping loses at the top.
    EXPECT_NEAR(300 - apex, PHYSICS_UNITS_PER_METRE * (vy * vy / (2 * 20) + vy * DT / 2), 0.5);
    // Nothing acts sideways, so the horizontal speed is unchanged. It is reported in units per
    // second, not metres.
    EXPECT_NEAR(world.linearVelocity(*star).x, PHYSICS_UNITS_PER_METRE * vx, 0.01);
}

// Bodies poured into a bowl: positions after five seconds.
std::vector<Point> pourIntoBowl(bool collectContacts, int* contacts = nullptr) {
    // A fresh engine and world for each call, so two runs share no state.
    Engine engine;
    PhysicsWorld world(engine.log());
    world.attach(engine);
    world.start();
    world.setGravity(0, 50);
    auto layer = Group::create();
    engine.stage().insert(layer);
    auto bed = Rect::create(1, 1);
    layer->insert(bed);
    auto bowl = PhysicsFixture::chain({{190, -91}, {160, 100}, {-160, 100}, {-190, -91}}, false);
    bowl.friction = 100;
    // A filter holds the body's own category and then the mask of categories it accepts. The
    // pieces have category 2 and mask 3, which is 1 + 2, so they meet the bowl and one another.
    bowl.filter = {1, 2, 0};
    EXPECT_TRUE(world.addBody(bed, BodyType::Static, {bowl}));
    // The pointer is used only when contacts are collected, so the default null is allowed for the
    // other run.
    if (collectContacts) world.addContactListener([&](const PhysicsContact&) { ++*contacts; });
    std::vector<std::shared_ptr<Rect>> pieces;
    for (int i = 0; i < 24; ++i) {
        auto piece = Rect::create(16, 16);
        // x steps by 37 and wraps within 240, from -120 to 119, and each piece starts 10 units
        // higher than the last. This spreads the pour without any random numbers.
        piece->setPosition(-120 + (i * 37) % 240, -200 - 10 * i);
        layer->insert(piece);
        // The body is a slightly uneven triangle although the object is a square: the collision
        // shape need not match the drawing.
        auto shape = PhysicsFixture::polygon({{11, 9.5}, {-11.5, 10}, {-0.25, -10.25}});
        // Densities cycle through 2 to 6, so heavy and light pieces mix in the pile.
        shape.density = 2 + i % 5;
        shape.friction = 0.5;
        shape.bounce = 0;
        shape.filter = {2, 3, 0};
        EXPECT_TRUE(world.addBody(piece, BodyType::Dynamic, {shape}));
        pieces.push_back(piece);
    }
    engine.advance(5000);
    std::vector<Point> out;
    for (const auto& piece : pieces) {
        out.push_back({piece->x, piece->y});
        EXPECT_LT(piece->y, 100) << "every piece stays in the bowl";
        EXPECT_LT(std::abs(piece->x), 190);
        EXPECT_LT(std::hypot(world.linearVelocity(*piece).x, world.linearVelocity(*piece).y), 1.0)
            << "the pile has come to rest";
    }
    return out;
}

TEST(PhysicsScene, APileSettlesTheSameWayInTwoRuns) {
    int contacts = 0;
    std::vector<Point> first = pourIntoBowl(true, &contacts);
    std::vector<Point> second = pourIntoBowl(false);
    // Compared exactly, without tolerance. One run has a contact listener and the other has none,
    // so this also shows that listening does not disturb the motion.
    EXPECT_EQ(first, second);
    EXPECT_GT(contacts, 24) << "every piece touched the bowl or another piece";
}

TEST_F(PhysicsTest, AClosedChainHoldsBodiesOnEverySide) {
    // The gift reveal's frame: the screen's top and sides and a floor.
    world.setGravity(0, 80);
    auto frame = box(0, 0, 10, 10);
    // Closing the chain joins the last point to the first and so makes the left side, from (-320,
    // 100) up to (-320, -200).
    auto chain = PhysicsFixture::chain({{-320, -200}, {320, -200}, {320, 100}, {-320, 100}}, true);
    chain.bounce = 0;
    ASSERT_TRUE(world.addBody(frame, BodyType::Static, {chain}));
    std::vector<std::shared_ptr<Rect>> thrown;
    for (double ix : {-750.0, 750.0}) {
        auto item = box(0, 0, 30, 30);
        auto shape = square(15);
        shape.density = 20;
        ASSERT_TRUE(world.addBody(item, BodyType::Dynamic, {shape}));
        // A box of 30 units is one metre wide and with density 20 weighs 20, so it leaves at 75
        // m/s upwards and 37.5 sideways. Unhindered it would rise 75²/160, about 35 m or 1050
        // units, far beyond the top at -200.
        world.applyLinearImpulse(*item, ix, -1500);  // hard enough to reach the top and the sides
        thrown.push_back(item);
    }
    double highest = 0;
    for (int n = 0; n < 300; ++n) {
        engine.step();
        // Up is towards negative y, so the smallest y is the highest point.
        for (const auto& item : thrown) highest = std::min(highest, item->y);
    }
    EXPECT_LT(highest, -150) << "they flew up to the top";
    for (const auto& item : thrown) {
        // A box lying flat has its centre 15 units from the side it touches; the extra unit allows
        // for slight sinking in.
        EXPECT_GE(item->y, -200 + 15 - 1);
        EXPECT_NEAR(item->y, 100 - 15, 1.5) << "and came to rest on the floor";
        EXPECT_LE(std::abs(item->x), 320 - 15 + 1);
    }
}

TEST_F(PhysicsTest, ABeginContactNamesBothObjectsOnce) {
    auto floor = floorAt(200);
    auto ball = box(0, 100);
    auto circle = PhysicsFixture::circle(10);
    // Without bounce the ball stays down after landing; a rebound would begin a second contact and
    // break the count of one.
    circle.bounce = 0;
    ASSERT_TRUE(world.addBody(ball, BodyType::Dynamic, {circle}));
    std::vector<PhysicsContact> contacts;
    world.addContactListener([&](const PhysicsContact& c) { contacts.push_back(c); });
    engine.advance(2000);
    ASSERT_EQ(contacts.size(), 1u);
    // Compared as a set, because it does not matter which of the two objects is named first.
    std::set<DisplayObject*> named{contacts[0].first.get(), contacts[0].second.get()};
    EXPECT_EQ(named, (std::set<DisplayObject*>{floor.get(), ball.get()}));
    EXPECT_NEAR(ball->y, 190, 1) << "the ball rests on the floor";
}

TEST_F(PhysicsTest, CollisionFiltersDecideWhatMeets) {
    struct Case {
        PhysicsFilter floor, body;
        bool meets;
    };
    // The menu's bed and pieces, and the gift reveal's items, which must pass the bed.
    const Case cases[] = {
        {{1, 2, 0}, {2, 3, 0}, true},
        {{1, 2, 0}, {8, 12, 0}, false},
        {{4, 8, 0}, {8, 12, 0}, true},
        {{1, 0xFFFF, 0}, {2, 0xFFFE, 0}, false},  // one side's mask is enough to refuse
    };
    for (const Case& c : cases) {
        // Stopping drops the bodies of the previous case, so its floor cannot catch this ball.
        world.stop();
        world.start();
        floorAt(200, c.floor);
        auto ball = box(0, 100);
        auto circle = PhysicsFixture::circle(10);
        circle.filter = c.body;
        ASSERT_TRUE(world.addBody(ball, BodyType::Dynamic, {circle}));
        engine.advance(2000);
        // A ball that meets the floor rests at 190; one that passes through is far below 200 after
        // two seconds.
        EXPECT_EQ(ball->y < 200, c.meets) << c.body.categoryBits << " on " << c.floor.categoryBits;
    }
}

TEST_F(PhysicsTest, BounceAndFrictionShapeTheMotion) {
    world.setGravity(0, 10);
    auto floor = floorAt(200);
    struct Case {
        double bounce;
        double friction;
    };
    std::vector<double> rebound, slide;
    // The two settings are independent: bounce goes to the ball and friction to the block, and one
    // run measures both.
    for (Case c : {Case{0, 0}, Case{0.8, 1}}) {
        auto ball = box(-300, 100);
        auto circle = PhysicsFixture::circle(10);
        circle.bounce = c.bounce;
        circle.filter = {2, 1, 0};  // the balls do not meet each other
        ASSERT_TRUE(world.addBody(ball, BodyType::Dynamic, {circle}));
        // Centred at 185 with a half side of 15, the block already stands on the floor at 200, so
        // it slides at once without a fall.
        auto block = box(300, 185, 30, 30);
        auto body = square(15);
        body.friction = c.friction;
        body.bounce = 0;
        body.filter = {4, 1, 0};
        ASSERT_TRUE(world.addBody(block, BodyType::Dynamic, {body}));
        world.applyLinearImpulse(*block, 5, 0);
        // Starts above any real y, so the first frame after landing replaces it.
        double highest = 1e9;
        bool landed = false;
        for (int n = 0; n < 120; ++n) {
            engine.step();
            if (ball->y > 189.5) landed = true;  // touching the floor
            // Counts only after landing, otherwise the starting height of 100 would pass for a
            // rebound. The ball rests at 190, so 190 - highest is how far it came back up.
            if (landed) highest = std::min(highest, ball->y);
        }
        rebound.push_back(190 - highest);
        slide.push_back(block->x - 300);
        // Removing both objects also removes their bodies, so the second case runs on an empty
        // floor.
        ball->removeSelf();
        block->removeSelf();
    }
    EXPECT_LT(rebound[0], 1) << "no bounce: the ball stays down";
    EXPECT_GT(rebound[1], 20) << "a bouncy ball comes back up";
    EXPECT_GT(slide[0], slide[1] * 3) << "without friction the block slides much farther";
}

TEST_F(PhysicsTest, RemovingTheObjectRemovesItsBody) {
    floorAt(200);
    auto doomed = box(0, 150);
    auto other = box(100, 150);
    auto circle = PhysicsFixture::circle(10);
    circle.bounce = 0;
    ASSERT_TRUE(world.addBody(doomed, BodyType::Dynamic, {circle}));
    ASSERT_TRUE(world.addBody(other, BodyType::Dynamic, {circle}));
    // A contact handler removes one of its objects: the other still lands.
    int contacts = 0;
    world.addContactListener([&](const PhysicsContact& c) {
        ++contacts;
        // The removal happens while contacts are being reported, so the world has to cope with
        // losing a body in the middle of its step.
        if (c.first == doomed || c.second == doomed) doomed->removeSelf();
    });
    engine.advance(2000);
    // One landing for each of the two balls; the removed one cannot touch the floor again.
    EXPECT_EQ(contacts, 2);
    EXPECT_FALSE(world.hasBody(*doomed));
    EXPECT_EQ(world.bodyCount(), 2u);  // the floor and the survivor
    double frozen = doomed->y;
    engine.advance(500);
    EXPECT_EQ(doomed->y, frozen);
    EXPECT_NEAR(other->y, 190, 1);
}

TEST_F(PhysicsTest, InactivePausedAndStoppedBodiesStayPut) {
    auto frozen = box(0, 0);
    auto falling = box(50, 0);
    ASSERT_TRUE(world.addBody(frozen, BodyType::Dynamic, {square(5)}));
    ASSERT_TRUE(world.addBody(falling, BodyType::Dynamic, {square(5)}));
    // An inactive body stays in the world but is left out of the motion, while its neighbour falls
    // as usual.
    world.setActive(*frozen, false);
    engine.advance(500);
    EXPECT_EQ(frozen->y, 0);
    EXPECT_FALSE(world.isActive(*frozen));
    EXPECT_GT(falling->y, 10);

    world.pause();
    double y = falling->y;
    engine.advance(500);
    EXPECT_EQ(falling->y, y);
    // Pausing keeps the bodies, so starting again lets the fall go on from the same place.
    world.start();
    engine.advance(100);
    EXPECT_GT(falling->y, y);

    world.stop();
    EXPECT_EQ(world.bodyCount(), 0u);
    // Stopping has emptied the world; adding a body now is refused, with a message in the log.
    EXPECT_FALSE(world.addBody(falling, BodyType::Dynamic, {square(5)}));
    EXPECT_TRUE(engine.log().contains("start the world"));
}

TEST_F(PhysicsTest, MovingTheObjectByHandMovesItsBody) {
    // Without gravity any change of place must come from the body itself. If the body had kept its
    // old place, the step would pull the object back to (0, 0).
    world.setGravity(0, 0);
    auto piece = box(0, 0);
    ASSERT_TRUE(world.addBody(piece, BodyType::Dynamic, {square(5)}));
    piece->setPosition(80, -40);
    // A zero impulse adds no speed, so the piece is expected to stay exactly where it was put.
    world.applyLinearImpulse(*piece, 0, 0);
    engine.step();
    EXPECT_NEAR(piece->x, 80, 1e-3);
    EXPECT_NEAR(piece->y, -40, 1e-3);
}

TEST(PhysicsWorldLife, AWorldMayGoBeforeItsEngineAndANewOneTakesOver) {
    Engine engine;
    auto ball = Rect::create(10, 10);
    engine.stage().insert(ball);
    {
        // The inner block destroys the world while the engine and the ball live on, which is the
        // order under test.
        PhysicsWorld world(engine.log());
        world.attach(engine);
        world.start();
        ASSERT_TRUE(world.addBody(ball, BodyType::Dynamic, {PhysicsFixture::circle(5)}));
        engine.advance(100);
    }
    double y = ball->y;
    EXPECT_GT(y, 0);
    engine.advance(100);  // the old hook stays harmless
    EXPECT_EQ(ball->y, y);
    // The same ball can be given a body again, because its first one went with the old world.
    PhysicsWorld next(engine.log());
    next.attach(engine);
    next.start();
    ASSERT_TRUE(next.addBody(ball, BodyType::Dynamic, {PhysicsFixture::circle(5)}));
    engine.advance(100);
    EXPECT_GT(ball->y, y);
}

TEST_F(PhysicsTest, UnusableFixturesAreRefusedWithAMessage) {
    // In order: two corners, three corners on one line, nine corners, a circle without radius, a
    // chain of a single point, and no fixture at all.
    const std::vector<PhysicsFixture> bad[] = {
        {PhysicsFixture::polygon({{0, 0}, {10, 0}})},
        {PhysicsFixture::polygon({{0, 0}, {10, 0}, {20, 0}})},
        {PhysicsFixture::polygon({{0, 0}, {1, 0}, {2, 1}, {3, 3}, {2, 5}, {1, 6}, {0, 6}, {-1, 5}, {-2, 3}})},
        {PhysicsFixture::circle(0)},
        {PhysicsFixture::chain({{0, 0}}, false)},
        {},
    };
    for (const auto& fixtures : bad) {
        // Cleared before each case, so a message found below belongs to this fixture and not to an
        // earlier one.
        engine.log().clear();
        EXPECT_FALSE(world.addBody(box(0, 0), BodyType::Dynamic, fixtures));
        EXPECT_FALSE(engine.log().lines().empty());
    }
    // A refused call must not leave a body without a shape behind.
    EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
