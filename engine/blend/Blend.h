#pragma once
// engine/blend: the mesh blend converter, which turns one skinned object's meshes into another's
// over a blend time, and its two stock handlers: a shape handler that presses the old meshes to zero
// width while the new ones grow out of them, and a material cross-fade that gives the old meshes the
// new skin. It changes looks only: it neither shows nor hides objects (their materials' alpha and
// depth writing stay with the caller) and it never touches bones or animation.
#include "engine/blend/MaterialCrossFadeHandler.h"
#include "engine/blend/MeshBlendConverter.h"
#include "engine/blend/MeshBlendHandler.h"
#include "engine/blend/ShapePressHandler.h"
