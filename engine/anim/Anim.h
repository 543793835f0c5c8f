#pragma once
// engine/anim: skeletal and blend-shape animation. Clips read from a model's glTF animations
// (position, rotation, scale and morph weights; step, linear and cubic-spline keys) with their
// events; animator controllers (JSON: layers with weights and masks, states, triggers and
// transitions); the Animator component that plays them on the scene nodes under its object and
// calls the clips' events on its object's components; the module that advances the animators in
// the frame. It does not skin meshes (engine/render draws skinned meshes from the bones it moves),
// retarget between skeletons, move the root by the clips, or add layers together (layers override).
#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipReader.h"
