#pragma once
// The physics module's public face: world, bodies, colliders, joints, listeners.
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
