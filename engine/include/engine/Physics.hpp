#pragma once
// 2D rigid-body physics for display objects, on Box2D (kept private to the engine).
//
// Reached as runtime.physics() (in the game: game::rt().physics()). One world at a time:
// start() it with a gravity vector, then give display objects bodies with addBody().
//
// Units. Positions, sizes, shape points and velocities are in design units (and design
// units per second); angles are the display list's degrees, clockwise on screen. Gravity is
// in metres per second squared, impulses in kilogram metres per second, density in
// kilograms per square metre, with kUnitsPerMetre design units to the metre: a ball of
// radius 10 and density 1 weighs pi / 9 kg.
//
// Space. A body lives in the coordinates of the object's top-level group under the stage (a
// scene's view), not of the stage itself, so a scene whose view slides in or out during a
// transition keeps its bodies at their design-space places. Objects placed directly on the
// stage use the stage's coordinates. Keep the groups between a scene's view and its bodies
// unscaled; positions and rotations through them are converted both ways.
//
// The step runs once per frame (step 4 of Runtime::frame) in five moves:
//   1. push: a body whose object was moved or turned by code or a tween since the last step
//      is moved there (this is how static bodies such as flippers and sensors are driven);
//      bodies of removed objects are removed;
//   2. step the world, in subSteps() equal sub-steps;
//   3. pull: dynamic bodies write their position and rotation into their objects;
//   4. deliver the contacts that began during the step, in the order they began: first on
//      the bus as "collision" (fields "phase" = "began", "object1", "object2"), then to the
//      "collision" listeners of each of the two objects (fields "phase", "target" = the
//      object, "other" = the other object);
//   5. carry out the removals asked for during delivery.
// Nothing is reported from inside Box2D: handlers run after the world has stepped, so they
// may add, switch off and remove bodies, change scenes or stop the world. A report whose
// object has been removed, or whose body has been switched off or removed, by an earlier
// handler of the same step is dropped.
//
// Display objects are held weakly: a body never keeps its object alive, and an object that
// is removed (removeSelf) loses its body at the next step and reports nothing from then on.

#include "engine/DisplayObject.hpp"
#include "engine/EventBus.hpp"
#include "engine/Geometry.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Physics;

enum class BodyType {
    Static,    // never moves under physics; moved only by setting its object's position
    Kinematic, // moves at its set velocity, pushes dynamic bodies, feels no forces
    Dynamic,   // moved by gravity, contacts and impulses; moves its object every frame
};

enum class ShapeKind {
    Rect,    // the object's rectangle at its current size and scale, about its anchor point
    Circle,  // a circle of `radius` centred on the object's anchor point
    Polygon, // a convex polygon of 3 to 8 `points` relative to the object's anchor point
};

// A body's description, in the units stated above. The defaults are the world's defaults
// (density 1, friction 0.3, bounce 0.2).
struct BodyDef {
    BodyType type = BodyType::Static;
    ShapeKind shape = ShapeKind::Rect;
    double radius = 0;        // Circle: design units
    std::vector<Vec2> points; // Polygon: design units, in the object's own unrotated frame
    double density = 1;       // kg per square metre
    double friction = 0.3;    // 0 (ice) and up
    double bounce = 0.2;      // restitution: 0 stops dead, 1 bounces back at full speed
    bool isSensor = false;    // reports contacts but pushes and is pushed by nothing
    double gravityScale = 1;  // multiplies the world's gravity for this body
    bool isBullet = false;    // continuous collision against other dynamic bodies too
    bool isFixedRotation = false;
    double linearDamping = 0, angularDamping = 0;
};

// One body's outline for the debug view, in stage coordinates (design units on screen).
struct BodyOutline {
    std::vector<Vec2> points; // a closed loop; circles come as a ring of points
    Vec2 centre;              // the body's origin
    Vec2 heading;             // a point on the outline in the body's 0-degree direction
    bool isSensor = false;
    bool isActive = true;
    BodyType type = BodyType::Static;
};

class Physics {
public:
    // The one scale of the whole game: design units per metre.
    static constexpr double kUnitsPerMetre = 30;
    // Each frame's step is split into this many equal sub-steps by default (see subSteps()).
    static constexpr int kDefaultSubSteps = 4;
    // Name of the collision reports, on the bus and on objects.
    static constexpr const char* kCollisionEvent = "collision";

    explicit Physics(EventBus& bus);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // World. start() on a running world keeps its bodies, sets the gravity and resumes it.
    void start(double gravityX = 0, double gravityY = 9.8);
    // A paused world keeps its bodies but does not step, move objects or report.
    void pause();
    void resume();
    // Removes every body and the world. Safe at any time, also from a collision handler
    // (the step's remaining reports are dropped) and when not started.
    void stop();
    bool isStarted() const;
    bool isPaused() const;
    void setGravity(double gx, double gy);
    Vec2 gravity() const;

    // Sub-steps per frame, 1 to 16. A body covers at most 2 m (60 units) per sub-step, so
    // with the default of 4 sub-steps at 30 frames a second nothing slower than 240 m/s
    // (7200 units a second) is held back.
    void setSubSteps(int n);
    int subSteps() const;

    // Bodies. addBody gives the object a body where it stands (an earlier body of the same
    // object is replaced). It returns false, with one console line, when the world is not
    // started or the object is removed; a bad shape (a polygon that is not convex, too
    // small, or with fewer than 3 or more than 8 points; a circle of no radius) writes one
    // console line and falls back to the object's rectangle.
    bool addBody(const ObjectRef& object, const BodyDef& def);
    // Removes the object's body now (or, during a step's reports, at its end; the body
    // reports nothing more either way). Returns whether there was one.
    bool removeBody(const DisplayObject& object);
    bool hasBody(const DisplayObject& object) const;
    size_t bodyCount() const;

    // Switches a body off and on. A switched-off body takes part in no contacts and does not
    // move; its object can still be moved by code and the body follows when it comes back.
    void setBodyActive(const DisplayObject& object, bool active);
    bool isBodyActive(const DisplayObject& object) const;

    void setGravityScale(const DisplayObject& object, double scale);
    double gravityScale(const DisplayObject& object) const;
    void setSensor(const DisplayObject& object, bool sensor);
    bool isSensor(const DisplayObject& object) const;
    BodyType bodyType(const DisplayObject& object) const;

    // An impulse (kg m/s, y down) at a point given in the body's space (design units).
    void applyLinearImpulse(const DisplayObject& object, double ix, double iy, double px, double py);
    // An impulse at the body's centre of mass.
    void applyLinearImpulse(const DisplayObject& object, double ix, double iy);
    // Design units per second.
    Vec2 linearVelocity(const DisplayObject& object) const;
    void setLinearVelocity(const DisplayObject& object, double vx, double vy);
    // Degrees per second, clockwise.
    double angularVelocity(const DisplayObject& object) const;
    void setAngularVelocity(const DisplayObject& object, double degreesPerSecond);
    // Mass in kg (0 for static and kinematic bodies).
    double mass(const DisplayObject& object) const;

    // One frame's step of dtMs milliseconds, in the five moves above. The runtime calls it.
    void step(double dtMs);

    // Every body's outline, for the debug view.
    std::vector<BodyOutline> debugOutlines() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
