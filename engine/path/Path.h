#pragma once
// engine/path: Bezier paths of cubic segments (anchors at points 0, 3, 6 ..., their controls beside
// them), sampled by arc length into a vertex path for the point and the rotation at a time 0..1;
// the path follower that carries an object along a path at a speed; the road mesh generator that
// lays a road's surface along a path into a mesh holder.
// It does not draw the road (the renderer draws the mesh holder) and has no closed paths or
// per-point twist: a path's up is its object's up.
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshGenerator.h"
#include "engine/path/VertexPath.h"
