#pragma once
// One physics world over Box2D. Bodies are attached to display objects (groups
// too) and live in the coordinates of the object's parent group: the body
// moves the object's x, y and rotation after every step, and moving the
// object by hand moves the body. All bodies of a scene share one coordinate
// system, so they belong in one group (or groups placed alike).
//
// Units: lengths and positions in content units, PHYSICS_UNITS_PER_METRE of
// them to a metre; gravity in metres per second squared (y grows downwards);
// densities in kg per square metre; impulses in newton seconds.
//
// The world steps once a frame by a fixed 1/60 s on the engine's virtual
// clock, so a headless run repeats exactly.
#include "platform/display-object.h"
#include "platform/listener-list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Log;

inline constexpr double PHYSICS_UNITS_PER_METRE = 30.0;

enum class BodyType { Static, Dynamic };

struct PhysicsFilter {
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

// One fixture of a body, relative to the body's centre in content units.
struct PhysicsFixture {
    enum class Shape { Circle, Polygon, Chain, Loop };

    Shape shape = Shape::Polygon;
    double radius = 0;          // circles
    std::vector<Point> points;  // polygons: 3 to 8 convex vertices; chains: 2 or more
    double density = 1;
    double friction = 0.3;
    double bounce = 0.2;
    bool sensor = false;
    PhysicsFilter filter;

    static PhysicsFixture circle(double radius);
    static PhysicsFixture polygon(std::vector<Point> vertices);
    // An open chain of segments, or a closed one that returns to its start.
    // Chains collide from both sides and belong on static bodies.
    static PhysicsFixture chain(std::vector<Point> points, bool closed);
};

struct PhysicsContact {
    std::shared_ptr<DisplayObject> first;
    std::shared_ptr<DisplayObject> second;
};

class PhysicsWorld {
public:
    using ContactListener = std::function<void(const PhysicsContact&)>;

    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Starts the world (a new, empty one after stop), or resumes it after pause.
    void start();
    // Holds the simulation; bodies keep their state.
    void pause();
    // Ends the world: every body goes, the objects stay where they are.
    void stop();
    bool isStarted() const;
    bool isRunning() const;  // started and not paused

    void setGravity(double x, double y);
    Point gravity() const;

    // Gives the object a body; false (with a log line) when the world is not
    // started, the object already has one, or no fixture is usable.
    bool addBody(const std::shared_ptr<DisplayObject>& object, BodyType type,
                 const std::vector<PhysicsFixture>& fixtures);
    bool removeBody(const DisplayObject& object);
    bool hasBody(const DisplayObject& object) const;
    std::size_t bodyCount() const;

    void applyLinearImpulse(const DisplayObject& object, double x, double y);
    // Content units per second.
    Point linearVelocity(const DisplayObject& object) const;
    // An inactive body takes no part in the simulation and keeps its place.
    void setActive(const DisplayObject& object, bool active);
    bool isActive(const DisplayObject& object) const;

    // Called after a step for every contact that began in it, naming both
    // objects. Listeners may remove bodies and objects.
    ListenerId addContactListener(ContactListener listener);
    bool removeContactListener(ListenerId id);

    // One simulation step of the given length; nothing unless running.
    void step(double seconds);
    // Steps once a frame from the engine's frame loop (the engine's physics
    // hook; the world may go before the engine).
    void attach(Engine& engine);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
