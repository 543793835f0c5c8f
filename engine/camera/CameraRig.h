#pragma once
// engine/camera: the virtual camera rig. Virtual cameras work out a view each (a follow target with an
// offset and damping, a look-at target, a noise channel that shakes it from a noise profile); the rig
// driver on the main camera gives the main camera the view of the highest-priority live virtual
// camera, blending over a set time when that camera changes, at the update timing it is given.
// It does not draw, and it does not move the main camera while its driver is disabled: the camera's
// own tweens and code own it then.
#include "engine/camera/CameraRigDriver.h"
#include "engine/camera/CameraRigModule.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/FollowOffset.h"
#include "engine/camera/NoiseChannel.h"
#include "engine/camera/NoiseProfile.h"
#include "engine/camera/VirtualCamera.h"
