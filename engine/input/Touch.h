// One finger on the screen, in scene coordinates (design points, y up).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace anvil {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), start_(location), previous_(location) {}

    /// Starts the touch afresh under a new id (the dispatcher reuses touches that no one else holds).
    void restart(int id, Vec2 location)
    {
        id_ = id;
        location_ = start_ = previous_ = location;
    }

    [[nodiscard]] int getId() const { return id_; }
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] Vec2 getStartLocation() const { return start_; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previous_; }
    void moveTo(Vec2 location)
    {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 start_;
    Vec2 previous_;
};

/// The keys the game listens for.
enum class KeyCode { Back, Menu, Other };

} // namespace anvil
