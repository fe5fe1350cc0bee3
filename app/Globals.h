#pragma once
// Every process-wide value and long-lived object, each declared by the layer that owns
// its type. Game setup builds them in a fixed order and teardown releases them.
#include "effects/EffectsGlobals.h"
#include "game/GameGlobals.h"
#include "ghost/GhostGlobals.h"
#include "physics/PhysicsGlobals.h"
#include "scene/SceneGlobals.h"
