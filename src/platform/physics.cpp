/*
 * Mirrors display objects into a Box2D world and back. Each step drops bodies whose object is
 * gone, pushes hand-made moves into Box2D, simulates, writes positions and rotations back, and
 * only then reports the contacts collected along the way. Bodies are kept under a number that
 * Box2D carries as user data, with a second map from object address to that number; both maps must
 * change together. Objects are held weakly, so a body does not keep its object alive. Content
 * units and degrees become metres and radians where they cross into Box2D.
 */
#include "platform/physics.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

b2Vec2 toMetres(double x, double y) {
    return b2Vec2(static_cast<float>(x / PHYSICS_UNITS_PER_METRE), static_cast<float>(y / PHYSICS_UNITS_PER_METRE));
}

b2Vec2 toMetres(Point p) { return toMetres(p.x, p.y); }

// Twice the signed area of the polygon the points trace.
double twiceArea(const std::vector<Point>& points) {
    // Shoelace sum: the modulo closes the outline from the last point to the first. The sign
    // depends on the winding, so addFixture takes the absolute value; a 10 by 10 square gives 200
    // or -200, collinear points 0.
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

PhysicsFixture PhysicsFixture::circle(double radius) {
    PhysicsFixture fixture;
    fixture.shape = Shape::Circle;
    fixture.radius = radius;
    return fixture;
}

PhysicsFixture PhysicsFixture::polygon(std::vector<Point> vertices) {
    PhysicsFixture fixture;
    fixture.shape = Shape::Polygon;
    fixture.points = std::move(vertices);
    return fixture;
}

PhysicsFixture PhysicsFixture::chain(std::vector<Point> points, bool closed) {
    PhysicsFixture fixture;
    fixture.shape = closed ? Shape::Loop : Shape::Chain;
    fixture.points = std::move(points);
    return fixture;
}

struct PhysicsWorld::Impl : b2ContactListener {
    explicit Impl(Log& sink) : log(sink) {}

    Log& log;
    // Lets the engine's hook outlive the world harmlessly.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    struct Body {
        std::weak_ptr<DisplayObject> object;
        // Address used only to look up and erase in byObject, which must still work once the
        // object itself has been freed.
        const DisplayObject* key = nullptr;
        b2Body* body = nullptr;
        // Where the body last put the object, to notice moves made by hand.
        double x = 0, y = 0, rotation = 0;
    };

    std::unique_ptr<b2World> world;
    bool paused = false;
    b2Vec2 gravity{0.0f, 9.8f};
    std::uint64_t nextBody = 1;
    std::map<std::uint64_t, Body> bodies;  // in creation order, so steps repeat
    std::unordered_map<const DisplayObject*, std::uint64_t> byObject;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begun;
    ListenerList<void(const PhysicsContact&)> listeners;

    // Box2D calls this in the middle of Step, while the world is locked against creating and
    // destroying bodies, so the pair is only recorded here and dispatchContacts reports it later.
    void BeginContact(b2Contact* contact) override {
        begun.emplace_back(contact->GetFixtureA()->GetBody()->GetUserData().pointer,
                           contact->GetFixtureB()->GetBody()->GetUserData().pointer);
    }

    // An expired object counts as not found: a new object may have been allocated at the address
    // of a freed one, and must not inherit its body.
    Body* find(const DisplayObject& object) {
        auto it = byObject.find(&object);
        if (it == byObject.end()) return nullptr;
        Body& body = bodies.at(it->second);
        if (body.object.expired()) return nullptr;
        return &body;
    }

    // The key is read from the map entry, so that entry has to go last.
    void destroy(std::map<std::uint64_t, Body>::iterator it) {
        if (world) world->DestroyBody(it->second.body);
        byObject.erase(it->second.key);
        bodies.erase(it);
    }

    // Bodies whose object was removed from the display, or dropped, go.
    void purge() {
        for (auto it = bodies.begin(); it != bodies.end();) {
            auto object = it->second.object.lock();
            auto next = std::next(it);
            if (!object || object->isRemoved()) destroy(it);
            it = next;
        }
    }

    static bool moved(double a, double b) { return std::abs(a - b) > 1e-9; }

    void syncFromDisplay() {
        for (auto& [id, body] : bodies) {
            auto object = body.object.lock();
            // Compares with the doubles last written to the object, not with Box2D's own floats,
            // so that rounding to float is not taken for a move and untouched bodies are not
            // repositioned every step.
            if (moved(object->x, body.x) || moved(object->y, body.y) || moved(object->rotation, body.rotation)) {
                body.body->SetTransform(toMetres(object->x, object->y),
                                        static_cast<float>(object->rotation / DEGREES_PER_RADIAN));
                // SetTransform alone leaves a sleeping body asleep, and it would hang where it was
                // put.
                body.body->SetAwake(true);
            }
        }
    }

    void syncToDisplay() {
        for (auto& [id, body] : bodies) {
            auto object = body.object.lock();
            const b2Vec2& p = body.body->GetPosition();
            body.x = object->x = p.x * PHYSICS_UNITS_PER_METRE;
            body.y = object->y = p.y * PHYSICS_UNITS_PER_METRE;
            body.rotation = object->rotation = body.body->GetAngle() * DEGREES_PER_RADIAN;
        }
    }

    void dispatchContacts() {
        auto pending = std::move(begun);
        begun.clear();
        for (auto [a, b] : pending) {
            // Looked up afresh for each pair, since an earlier listener may have removed bodies:
            // if the first contact removes object B, later pairs with B are skipped.
            auto first = bodies.find(a);
            auto second = bodies.find(b);
            if (first == bodies.end() || second == bodies.end()) continue;
            PhysicsContact contact{first->second.object.lock(), second->second.object.lock()};
            if (!contact.first || !contact.second || contact.first->isRemoved() || contact.second->isRemoved()) {
                continue;
            }
            listeners.dispatch(contact);
        }
    }

    // Returns true only if at least one Box2D fixture was made. The shapes can be locals because
    // CreateFixture copies the shape it is given.
    bool addFixture(b2Body& body, const PhysicsFixture& fixture) {
        b2FixtureDef def;
        def.density = static_cast<float>(fixture.density);
        def.friction = static_cast<float>(fixture.friction);
        def.restitution = static_cast<float>(fixture.bounce);
        def.isSensor = fixture.sensor;
        def.filter.categoryBits = fixture.filter.categoryBits;
        def.filter.maskBits = fixture.filter.maskBits;
        def.filter.groupIndex = fixture.filter.groupIndex;
        const auto& points = fixture.points;
        switch (fixture.shape) {
            case PhysicsFixture::Shape::Circle: {
                // Written as a negation so that NaN is refused along with zero and negative radii.
                if (!(fixture.radius > 0)) {
                    log.print("physics: a circle needs a positive radius");
                    return false;
                }
                b2CircleShape circle;
                circle.m_radius = static_cast<float>(fixture.radius / PHYSICS_UNITS_PER_METRE);
                def.shape = &circle;
                body.CreateFixture(&def);
                return true;
            }
            case PhysicsFixture::Shape::Polygon: {
                // Refused here because Box2D guards the vertex count only with an assertion inside
                // Set.
                if (points.size() < 3 || points.size() > b2_maxPolygonVertices || std::abs(twiceArea(points)) < 1e-6) {
                    log.print("physics: a polygon needs 3 to 8 vertices around a non-empty area");
                    return false;
                }
                std::vector<b2Vec2> vertices;
                for (const Point& p : points) vertices.push_back(toMetres(p));
                b2PolygonShape polygon;
                polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
                def.shape = &polygon;
                body.CreateFixture(&def);
                return true;
            }
            case PhysicsFixture::Shape::Chain:
            case PhysicsFixture::Shape::Loop: {
                bool closed = fixture.shape == PhysicsFixture::Shape::Loop;
                if (points.size() < (closed ? 3u : 2u)) {
                    log.print("physics: a chain needs at least two points (three when closed)");
                    return false;
                }
                // Box2D's chains collide from one side only; a bowl or a frame must
                // hold bodies from inside whichever way its points run, so each
                // segment becomes a two-sided edge.
                bool any = false;
                // Four points make four segments when closed, the last running from point 3 back
                // to point 0, and three when open, where the modulo below never wraps.
                std::size_t segments = closed ? points.size() : points.size() - 1;
                for (std::size_t i = 0; i < segments; ++i) {
                    b2Vec2 a = toMetres(points[i]);
                    b2Vec2 b = toMetres(points[(i + 1) % points.size()]);
                    // Box2D's slop is 0.005 m, so points closer than 0.15 content units make no
                    // edge; a chain made up only of such segments returns false.
                    if (b2Distance(a, b) < b2_linearSlop) continue;
                    b2EdgeShape edge;
                    edge.SetTwoSided(a, b);
                    def.shape = &edge;
                    body.CreateFixture(&def);
                    any = true;
                }
                return any;
            }
        }
        return false;
    }
};

PhysicsWorld::PhysicsWorld(Log& log) : impl_(std::make_unique<Impl>(log)) {}

PhysicsWorld::~PhysicsWorld() { stop(); }

void PhysicsWorld::start() {
    if (!impl_->world) {
        // A world built after stop takes the remembered gravity, and needs the contact hook set
        // anew because that belongs to the b2World.
        impl_->world = std::make_unique<b2World>(impl_->gravity);
        impl_->world->SetContactListener(impl_.get());
    }
    impl_->paused = false;
}

void PhysicsWorld::pause() { impl_->paused = true; }

// The records hold raw b2Body pointers that die with the world, so they are cleared along with it.
// Listeners and gravity survive for the next start.
void PhysicsWorld::stop() {
    impl_->bodies.clear();
    impl_->byObject.clear();
    impl_->begun.clear();
    impl_->world.reset();
    impl_->paused = false;
}

bool PhysicsWorld::isStarted() const { return impl_->world != nullptr; }
bool PhysicsWorld::isRunning() const { return impl_->world && !impl_->paused; }

void PhysicsWorld::setGravity(double x, double y) {
    impl_->gravity = b2Vec2(static_cast<float>(x), static_cast<float>(y));
    if (impl_->world) impl_->world->SetGravity(impl_->gravity);
}

Point PhysicsWorld::gravity() const { return {impl_->gravity.x, impl_->gravity.y}; }

bool PhysicsWorld::addBody(const std::shared_ptr<DisplayObject>& object, BodyType type,
                           const std::vector<PhysicsFixture>& fixtures) {
    if (!impl_->world) {
        impl_->log.print("physics: start the world before adding bodies");
        return false;
    }
    if (!object || object->isRemoved()) return false;
    // Clears a stale entry left at this address by a freed object; otherwise a later purge of it
    // would erase the new object's byObject entry.
    impl_->purge();
    if (impl_->find(*object)) {
        impl_->log.print("physics: the object already has a body");
        return false;
    }
    b2BodyDef def;
    def.type = type == BodyType::Dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = toMetres(object->x, object->y);
    def.angle = static_cast<float>(object->rotation / DEGREES_PER_RADIAN);
    // Numbers are not reused, so a contact recorded for a destroyed body cannot match a newer one.
    std::uint64_t id = impl_->nextBody++;
    def.userData.pointer = id;
    b2Body* body = impl_->world->CreateBody(&def);
    bool any = false;
    // addFixture stands on the left of || so that it runs for every fixture; the other way round,
    // the first success would skip the rest.
    for (const PhysicsFixture& fixture : fixtures) any = impl_->addFixture(*body, fixture) || any;
    if (!any) {
        impl_->log.print("physics: a body needs at least one usable fixture");
        impl_->world->DestroyBody(body);
        return false;
    }
    impl_->bodies[id] = Impl::Body{object, object.get(), body, object->x, object->y, object->rotation};
    impl_->byObject[object.get()] = id;
    return true;
}

bool PhysicsWorld::removeBody(const DisplayObject& object) {
    auto it = impl_->byObject.find(&object);
    if (it == impl_->byObject.end()) return false;
    impl_->destroy(impl_->bodies.find(it->second));
    return true;
}

bool PhysicsWorld::hasBody(const DisplayObject& object) const {
    return impl_->find(object) != nullptr && !object.isRemoved();
}

std::size_t PhysicsWorld::bodyCount() const {
    impl_->purge();
    return impl_->bodies.size();
}

void PhysicsWorld::applyLinearImpulse(const DisplayObject& object, double x, double y) {
    if (auto* body = impl_->find(object)) {
        body->body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(x), static_cast<float>(y)), true);
    }
}

Point PhysicsWorld::linearVelocity(const DisplayObject& object) const {
    auto* body = impl_->find(object);
    if (!body) return {};
    b2Vec2 v = body->body->GetLinearVelocity();
    return {v.x * PHYSICS_UNITS_PER_METRE, v.y * PHYSICS_UNITS_PER_METRE};
}

void PhysicsWorld::setActive(const DisplayObject& object, bool active) {
    if (auto* body = impl_->find(object)) body->body->SetEnabled(active);
}

bool PhysicsWorld::isActive(const DisplayObject& object) const {
    auto* body = impl_->find(object);
    return body && body->body->IsEnabled();
}

ListenerId PhysicsWorld::addContactListener(ContactListener listener) {
    return impl_->listeners.add(std::move(listener));
}

bool PhysicsWorld::removeContactListener(ListenerId id) { return impl_->listeners.remove(id); }

void PhysicsWorld::step(double seconds) {
    if (!isRunning() || seconds <= 0) return;
    // The order matters: purge guarantees live objects to both syncs, hand-made moves must reach
    // Box2D before it simulates, and listeners run last so that they see final positions and may
    // change bodies outside Step.
    impl_->purge();
    impl_->syncFromDisplay();
    impl_->world->Step(static_cast<float>(seconds), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    impl_->syncToDisplay();
    impl_->dispatchContacts();
}

}  // namespace engine

namespace engine {

void PhysicsWorld::attach(Engine& engine) {
    // A fixed step whatever the frame's real length, so that runs repeat.
    std::weak_ptr<bool> alive = impl_->alive;
    // The hook keeps a bare this, so the token is tested first: it expires when Impl is destroyed,
    // and the callback then does nothing.
    engine.setPhysicsStep([this, alive](Ms) {
        if (!alive.expired()) step(kFrameMs / 1000.0);
    });
}

}  // namespace engine
