#include "engine/Physics.hpp"

#include "engine/Console.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerUnit = 1.0 / Physics::kUnitsPerMetre;
// Box2D's solver iterations per sub-step (its recommended values).
constexpr int kVelocityIterations = 8, kPositionIterations = 3;
// Below this a code-made change of pose is taken for rounding, not a move.
constexpr double kPoseTolerance = 1e-9;
// Box2D welds polygon points closer than half its linear slop (0.0025 m); keep clear of that.
constexpr double kMinPointDistance = 0.1; // design units
constexpr double kMinPolygonArea = 1.0;   // square design units

double toRadians(double deg) {
    return deg * kPi / 180.0;
}
double toDegrees(double rad) {
    return rad * 180.0 / kPi;
}
b2Vec2 toMetres(Vec2 p) {
    return b2Vec2(static_cast<float>(p.x * kMetresPerUnit), static_cast<float>(p.y * kMetresPerUnit));
}
Vec2 toUnits(const b2Vec2& p) {
    return {static_cast<double>(p.x) * Physics::kUnitsPerMetre,
            static_cast<double>(p.y) * Physics::kUnitsPerMetre};
}
b2BodyType toBox2d(BodyType t) {
    switch (t) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        return b2_dynamicBody;
    }
    return b2_staticBody;
}

// A pose in body space: design units and degrees.
struct Pose {
    double x = 0, y = 0, rotation = 0;
    bool near(const Pose& o) const {
        return std::abs(x - o.x) <= kPoseTolerance && std::abs(y - o.y) <= kPoseTolerance &&
               std::abs(rotation - o.rotation) <= kPoseTolerance;
    }
};

// The transform from the object's parent's coordinates to body space, and the group whose
// coordinates body space is: the object's top-level group under the root (a scene's view),
// or the root itself for objects placed on it directly.
struct SpaceLink {
    Affine parentToSpace;
    const DisplayObject* space = nullptr;
};

SpaceLink spaceOf(const DisplayObject& o) {
    // Up the parents (no list of them: this runs for every body on every step) to the one
    // whose parent is the root; the groups passed on the way make up parentToSpace.
    SpaceLink link;
    GroupRef cur = o.parent();
    if (!cur) return link;
    for (GroupRef up = cur->parent(); up;) {
        GroupRef upup = up->parent();
        if (!upup) break;
        link.parentToSpace = cur->localTransform() * link.parentToSpace;
        cur = std::move(up);
        up = std::move(upup);
    }
    link.space = cur.get();
    return link;
}

double angleOf(const Affine& m) {
    return toDegrees(std::atan2(m.b, m.a));
}

Pose poseInSpace(const DisplayObject& o, const Affine& parentToSpace) {
    const Vec2 p = parentToSpace.apply({o.x, o.y});
    return {p.x, p.y, o.rotation + angleOf(parentToSpace)};
}

// Convex, counter-clockwise or clockwise throughout, points apart and some area.
bool isGoodPolygon(const std::vector<Vec2>& pts) {
    const size_t n = pts.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    double area2 = 0;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        if (std::hypot(b.x - a.x, b.y - a.y) < kMinPointDistance) return false;
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int s = cross > 1e-9 ? 1 : (cross < -1e-9 ? -1 : 0);
        if (s != 0) {
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        area2 += a.x * b.y - b.x * a.y;
    }
    return std::abs(area2) / 2 >= kMinPolygonArea;
}

std::string describe(const DisplayObject& o) {
    return o.name.empty() ? std::string("an unnamed ") + o.kindName() : "\"" + o.name + "\"";
}

} // namespace

struct Physics::Impl : b2ContactListener {
    struct Entry : std::enable_shared_from_this<Entry> {
        std::weak_ptr<DisplayObject> object;
        // What object points at: read without taking a reference (see alive()).
        const DisplayObject* pointer = nullptr;
        b2Body* body = nullptr;
        BodyType type = BodyType::Static;
        bool active = true;
        bool dead = false;
        std::uint64_t serial = 0; // creation order
        // The pose body and object last agreed on (body space), and the body's own numbers
        // then, so that an unmoved body never rewrites its object with rounded values.
        Pose synced;
        b2Vec2 bodyPosition{0, 0};
        float bodyAngle = 0;
    };
    using EntryRef = std::shared_ptr<Entry>;

    explicit Impl(EventBus& b) : bus(b) {}

    EventBus& bus;
    std::unique_ptr<b2World> world;
    bool paused = false;
    int subSteps = kDefaultSubSteps;
    std::vector<EntryRef> entries; // creation order: every sweep runs in it, for determinism
    std::unordered_map<const DisplayObject*, EntryRef> byObject;
    std::vector<std::pair<Entry*, Entry*>> began; // filled inside Box2D's step only
    std::vector<EntryRef> pendingRemovals;
    std::uint64_t nextSerial = 1;
    bool delivering = false;
    unsigned generation = 0; // changes when the world stops

    // Box2D calls this from inside Step; the contact is only noted here.
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<Entry*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Entry*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        // The older body is named first, whatever order Box2D found the pair in.
        if (a && b) began.emplace_back(a->serial < b->serial ? std::make_pair(a, b) : std::make_pair(b, a));
    }

    Entry* find(const DisplayObject& o) const {
        auto it = byObject.find(&o);
        if (it == byObject.end() || it->second->dead) return nullptr;
        // A removed object is inert at once, although its body only goes at the next step.
        if (it->second->object.lock().get() != &o || o.isRemoved()) return nullptr;
        return it->second.get();
    }

    void destroyBody(Entry& e) {
        if (e.body && world) world->DestroyBody(e.body);
        e.body = nullptr;
    }

    // Takes the entry out of the lookup and the sweep; its body goes now or after delivery.
    void retire(const EntryRef& e) {
        e->dead = true;
        auto it = byObject.find(e->object.lock().get());
        if (it != byObject.end() && it->second == e) byObject.erase(it);
        if (delivering) {
            pendingRemovals.push_back(e);
        } else {
            destroyBody(*e);
            entries.erase(std::remove(entries.begin(), entries.end(), e), entries.end());
        }
    }

    // The entry's object if it still lives. The display tree belongs to this thread, so an
    // object that has not expired cannot go while the step looks at it: no reference (and no
    // atomic increment on every body's object every step) is needed.
    static const DisplayObject* alive(const Entry& e) { return e.object.expired() ? nullptr : e.pointer; }

    void sweepRemoved() {
        std::vector<EntryRef> gone;
        for (const EntryRef& e : entries) {
            const DisplayObject* o = alive(*e);
            if (!o || o->isRemoved()) gone.push_back(e);
        }
        for (const EntryRef& e : gone) {
            e->dead = true;
            for (auto it = byObject.begin(); it != byObject.end(); ++it)
                if (it->second == e) {
                    byObject.erase(it);
                    break;
                }
            destroyBody(*e);
        }
        if (!gone.empty())
            entries.erase(
                std::remove_if(entries.begin(), entries.end(), [](const EntryRef& e) { return e->dead; }),
                entries.end());
    }

    void record(Entry& e, const Pose& pose) {
        e.synced = pose;
        e.bodyPosition = e.body->GetPosition();
        e.bodyAngle = e.body->GetAngle();
    }

    // Move 1: bodies go where code put their objects.
    void push() {
        // Bodies of one group come one after another: its way to body space is worked out
        // once (nothing here changes the tree).
        const Group* lastParent = nullptr;
        Affine toSpace;
        for (const EntryRef& e : entries) {
            const DisplayObject* o = alive(*e);
            if (!o || !e->body) continue;
            const Group* parent = o->parentPointer();
            if (!parent || parent != lastParent) {
                toSpace = spaceOf(*o).parentToSpace;
                lastParent = parent;
            }
            const Pose pose = poseInSpace(*o, toSpace);
            if (pose.near(e->synced)) continue;
            e->body->SetTransform(toMetres({pose.x, pose.y}), static_cast<float>(toRadians(pose.rotation)));
            wakeAround(*e->body);
            record(*e, pose);
        }
    }

    // A body moved by code wakes, and so does every body it now touches or overlaps: Box2D
    // neither wakes a resting ball under a turned flipper nor updates a contact between two
    // bodies that are both asleep or static.
    void wakeAround(b2Body& body) {
        if (!body.IsEnabled()) return; // a switched-off body touches nothing
        body.SetAwake(true);
        // Bodies it touched where it stood, and bodies it overlaps where it stands now.
        for (b2ContactEdge* c = body.GetContactList(); c; c = c->next)
            c->other->SetAwake(true);
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                world->QueryAABB(&waker, f->GetAABB(i));
    }

    void wakeAll() {
        if (!world) return;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            b->SetAwake(true);
    }

    // Move 3: objects go where physics moved their bodies.
    void pull() {
        for (const EntryRef& e : entries) {
            if (!e->body || e->type == BodyType::Static || !e->active) continue;
            const b2Vec2 p = e->body->GetPosition();
            const float angle = e->body->GetAngle();
            if (p == e->bodyPosition && angle == e->bodyAngle) continue;
            ObjectRef o = e->object.lock();
            if (!o) continue;
            const Affine parentToSpace = spaceOf(*o).parentToSpace;
            // Only what moved is written: an axis the body kept keeps its object's own
            // number instead of the float round trip of it.
            const Pose before = poseInSpace(*o, parentToSpace);
            const Vec2 units = toUnits(p);
            const Vec2 local = parentToSpace.inverse().apply({p.x != e->bodyPosition.x ? units.x : before.x,
                                                              p.y != e->bodyPosition.y ? units.y : before.y});
            o->x = local.x;
            o->y = local.y;
            if (angle != e->bodyAngle) o->rotation = toDegrees(angle) - angleOf(parentToSpace);
            record(*e, poseInSpace(*o, parentToSpace));
        }
    }

    static bool reportable(const Entry& e, const ObjectRef& o) {
        return !e.dead && e.active && o && !o->isRemoved();
    }

    // Move 4: the contacts that began, on the bus and to each object.
    void deliver() {
        std::vector<std::pair<EntryRef, EntryRef>> reports;
        reports.reserve(began.size());
        for (const auto& [a, b] : began)
            reports.emplace_back(a->shared_from_this(), b->shared_from_this());
        began.clear();
        if (reports.empty()) return;
        delivering = true;
        const unsigned gen = generation;
        for (const auto& report : reports) {
            // Named references, not a structured binding: lambdas capture them in every compiler.
            const auto& a = report.first;
            const auto& b = report.second;
            ObjectRef oa = a->object.lock(), ob = b->object.lock();
            auto live = [&] { return generation == gen && reportable(*a, oa) && reportable(*b, ob); };
            if (!live()) continue;
            bus.dispatchEvent(Event{kCollisionEvent, {{"phase", "began"}, {"object1", oa}, {"object2", ob}}});
            if (live() && oa->hasEventListener(kCollisionEvent))
                oa->dispatchEvent(
                    Event{kCollisionEvent, {{"phase", "began"}, {"target", oa}, {"other", ob}}});
            if (live() && ob->hasEventListener(kCollisionEvent))
                ob->dispatchEvent(
                    Event{kCollisionEvent, {{"phase", "began"}, {"target", ob}, {"other", oa}}});
            if (generation != gen) break;
        }
        delivering = false;
    }

    // Move 5: removals asked for while reports were delivered.
    void finishRemovals() {
        if (pendingRemovals.empty()) return;
        for (const EntryRef& e : pendingRemovals)
            destroyBody(*e);
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const EntryRef& e) { return e->dead; }),
            entries.end());
        pendingRemovals.clear();
    }

    void stop() {
        for (const EntryRef& e : entries) {
            e->dead = true;
            e->body = nullptr;
        }
        for (const EntryRef& e : pendingRemovals)
            e->body = nullptr;
        entries.clear();
        byObject.clear();
        pendingRemovals.clear();
        began.clear();
        world.reset();
        paused = false;
        ++generation;
    }

    b2Fixture* makeFixture(b2Body* body, const DisplayObject& o, const BodyDef& def) {
        b2FixtureDef fd;
        fd.density = static_cast<float>(std::max(0.0, def.density));
        fd.friction = static_cast<float>(std::max(0.0, def.friction));
        fd.restitution = static_cast<float>(std::max(0.0, def.bounce));
        fd.isSensor = def.isSensor;
        b2CircleShape circle;
        b2PolygonShape polygon;
        ShapeKind shape = def.shape;
        if (shape == ShapeKind::Circle && !(def.radius * kMetresPerUnit > b2_linearSlop)) {
            console::print("PHYSICS BODY: circle of radius " + std::to_string(def.radius) + " for " +
                           describe(o) + ", using its rectangle");
            shape = ShapeKind::Rect;
        }
        if (shape == ShapeKind::Polygon && !isGoodPolygon(def.points)) {
            console::print("PHYSICS BODY: the polygon for " + describe(o) +
                           " is not 3 to 8 convex points apart, using its rectangle");
            shape = ShapeKind::Rect;
        }
        switch (shape) {
        case ShapeKind::Circle:
            circle.m_radius = static_cast<float>(def.radius * kMetresPerUnit);
            fd.shape = &circle;
            break;
        case ShapeKind::Polygon: {
            std::vector<b2Vec2> pts;
            for (const Vec2& p : def.points)
                pts.push_back(toMetres(p));
            polygon.Set(pts.data(), static_cast<int32>(pts.size()));
            fd.shape = &polygon;
            break;
        }
        case ShapeKind::Rect: {
            Bounds r = o.localBounds();
            const double sx = std::abs(o.xScale), sy = std::abs(o.yScale);
            r = {r.xMin * sx, r.yMin * sy, r.xMax * sx, r.yMax * sy};
            if (r.isEmpty() || r.width() < 1 || r.height() < 1) {
                console::print("PHYSICS BODY: " + describe(o) + " has no size, using a 1 x 1 rectangle");
                r = {-0.5, -0.5, 0.5, 0.5};
            }
            polygon.SetAsBox(static_cast<float>(r.width() / 2 * kMetresPerUnit),
                             static_cast<float>(r.height() / 2 * kMetresPerUnit), toMetres(r.centre()), 0);
            fd.shape = &polygon;
            break;
        }
        }
        return body->CreateFixture(&fd);
    }
};

Physics::Physics(EventBus& bus) : impl_(std::make_unique<Impl>(bus)) {}

Physics::~Physics() {
    impl_->stop();
}

void Physics::start(double gx, double gy) {
    if (!impl_->world) {
        impl_->world = std::make_unique<b2World>(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
        // Resting bodies sleep, which keeps the step cheap where many bodies stand still (a
        // field of sensors); whatever code moves, and whatever it then touches, is woken in
        // the push so that it meets resting bodies at once.
        impl_->world->SetAllowSleeping(true);
        impl_->world->SetContactListener(impl_.get());
    }
    setGravity(gx, gy);
    impl_->paused = false;
}

void Physics::pause() {
    if (impl_->world) impl_->paused = true;
}
void Physics::resume() {
    impl_->paused = false;
}
void Physics::stop() {
    impl_->stop();
}
bool Physics::isStarted() const {
    return impl_->world != nullptr;
}
bool Physics::isPaused() const {
    return impl_->world && impl_->paused;
}
void Physics::setGravity(double gx, double gy) {
    if (impl_->world) {
        impl_->world->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
        impl_->wakeAll(); // a resting body feels the new gravity
    }
}
Vec2 Physics::gravity() const {
    if (!impl_->world) return {};
    const b2Vec2 g = impl_->world->GetGravity();
    return {g.x, g.y};
}

void Physics::setSubSteps(int n) {
    impl_->subSteps = std::clamp(n, 1, 16);
}
int Physics::subSteps() const {
    return impl_->subSteps;
}

bool Physics::addBody(const ObjectRef& object, const BodyDef& def) {
    if (!object) return false;
    if (!impl_->world) {
        console::print("PHYSICS BODY: the world is not started, no body for " + describe(*object));
        return false;
    }
    if (object->isRemoved()) {
        console::print("PHYSICS BODY: " + describe(*object) + " is removed, no body");
        return false;
    }
    removeBody(*object);

    const Pose pose = poseInSpace(*object, spaceOf(*object).parentToSpace);
    b2BodyDef bd;
    bd.type = toBox2d(def.type);
    bd.position = toMetres({pose.x, pose.y});
    bd.angle = static_cast<float>(toRadians(pose.rotation));
    bd.gravityScale = static_cast<float>(def.gravityScale);
    bd.bullet = def.isBullet;
    bd.fixedRotation = def.isFixedRotation;
    bd.linearDamping = static_cast<float>(std::max(0.0, def.linearDamping));
    bd.angularDamping = static_cast<float>(std::max(0.0, def.angularDamping));
    auto entry = std::make_shared<Impl::Entry>();
    bd.userData.pointer = reinterpret_cast<uintptr_t>(entry.get());
    entry->object = object;
    entry->pointer = object.get();
    entry->type = def.type;
    entry->serial = impl_->nextSerial++;
    entry->body = impl_->world->CreateBody(&bd);
    impl_->makeFixture(entry->body, *object, def);
    impl_->record(*entry, pose);
    impl_->entries.push_back(entry);
    impl_->byObject[object.get()] = entry;
    return true;
}

bool Physics::removeBody(const DisplayObject& object) {
    auto it = impl_->byObject.find(&object);
    if (it == impl_->byObject.end()) return false;
    Impl::EntryRef e = it->second;
    const bool had = !e->dead && e->object.lock().get() == &object;
    impl_->retire(e);
    return had;
}

bool Physics::hasBody(const DisplayObject& object) const {
    return impl_->find(object) != nullptr;
}
size_t Physics::bodyCount() const {
    size_t n = 0;
    for (const auto& e : impl_->entries) {
        ObjectRef o = e->object.lock();
        if (!e->dead && o && !o->isRemoved()) ++n;
    }
    return n;
}

void Physics::setBodyActive(const DisplayObject& object, bool active) {
    Impl::Entry* e = impl_->find(object);
    if (!e || e->active == active) return;
    e->active = active;
    e->body->SetEnabled(active);
    if (active) impl_->wakeAround(*e->body);
}
bool Physics::isBodyActive(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e && e->active;
}

void Physics::setGravityScale(const DisplayObject& object, double scale) {
    if (Impl::Entry* e = impl_->find(object)) {
        e->body->SetGravityScale(static_cast<float>(scale));
        e->body->SetAwake(true);
    }
}
double Physics::gravityScale(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e ? e->body->GetGravityScale() : 0;
}
void Physics::setSensor(const DisplayObject& object, bool sensor) {
    if (Impl::Entry* e = impl_->find(object)) {
        for (b2Fixture* f = e->body->GetFixtureList(); f; f = f->GetNext())
            f->SetSensor(sensor);
        impl_->wakeAround(*e->body);
    }
}
bool Physics::isSensor(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e && e->body->GetFixtureList() && e->body->GetFixtureList()->IsSensor();
}
BodyType Physics::bodyType(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e ? e->type : BodyType::Static;
}

void Physics::applyLinearImpulse(const DisplayObject& object, double ix, double iy, double px, double py) {
    if (Impl::Entry* e = impl_->find(object))
        e->body->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)),
                                    toMetres({px, py}), true);
}
void Physics::applyLinearImpulse(const DisplayObject& object, double ix, double iy) {
    if (Impl::Entry* e = impl_->find(object))
        e->body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), true);
}
Vec2 Physics::linearVelocity(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e ? toUnits(e->body->GetLinearVelocity()) : Vec2{};
}
void Physics::setLinearVelocity(const DisplayObject& object, double vx, double vy) {
    if (Impl::Entry* e = impl_->find(object)) e->body->SetLinearVelocity(toMetres({vx, vy}));
}
double Physics::angularVelocity(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e ? toDegrees(e->body->GetAngularVelocity()) : 0;
}
void Physics::setAngularVelocity(const DisplayObject& object, double degreesPerSecond) {
    if (Impl::Entry* e = impl_->find(object))
        e->body->SetAngularVelocity(static_cast<float>(toRadians(degreesPerSecond)));
}
double Physics::mass(const DisplayObject& object) const {
    const Impl::Entry* e = impl_->find(object);
    return e ? e->body->GetMass() : 0;
}

void Physics::step(double dtMs) {
    Impl& m = *impl_;
    if (!m.world) return;
    m.sweepRemoved();
    if (m.paused || dtMs <= 0) return;
    m.push();
    const float dt = static_cast<float>(dtMs / 1000.0 / m.subSteps);
    for (int i = 0; i < m.subSteps; ++i)
        m.world->Step(dt, kVelocityIterations, kPositionIterations);
    m.pull();
    m.deliver();
    m.finishRemovals();
}

std::vector<BodyOutline> Physics::debugOutlines() const {
    std::vector<BodyOutline> out;
    for (const auto& e : impl_->entries) {
        ObjectRef o = e->object.lock();
        if (e->dead || !e->body || !o || o->isRemoved()) continue;
        const SpaceLink link = spaceOf(*o);
        const Affine toStage = link.space ? link.space->worldTransform() : Affine{};
        const b2Transform& xf = e->body->GetTransform();
        auto stagePoint = [&](const b2Vec2& local) { return toStage.apply(toUnits(b2Mul(xf, local))); };
        for (const b2Fixture* f = e->body->GetFixtureList(); f; f = f->GetNext()) {
            BodyOutline outline;
            outline.isSensor = f->IsSensor();
            outline.isActive = e->active;
            outline.type = e->type;
            outline.centre = stagePoint(b2Vec2(0, 0));
            if (f->GetType() == b2Shape::e_circle) {
                const auto* c = static_cast<const b2CircleShape*>(f->GetShape());
                constexpr int kRing = 32;
                for (int i = 0; i < kRing; ++i) {
                    const double a = 2 * kPi * i / kRing;
                    outline.points.push_back(
                        stagePoint(c->m_p + b2Vec2(static_cast<float>(c->m_radius * std::cos(a)),
                                                   static_cast<float>(c->m_radius * std::sin(a)))));
                }
                outline.heading = stagePoint(c->m_p + b2Vec2(c->m_radius, 0));
            } else if (f->GetType() == b2Shape::e_polygon) {
                const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
                float reach = 0;
                for (int i = 0; i < p->m_count; ++i) {
                    outline.points.push_back(stagePoint(p->m_vertices[i]));
                    reach = std::max(reach, p->m_vertices[i].x);
                }
                outline.heading = stagePoint(b2Vec2(reach, 0));
            }
            out.push_back(std::move(outline));
        }
    }
    return out;
}

} // namespace engine
