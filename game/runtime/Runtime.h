#pragma once
// game/runtime: the game's base services, below every gameplay subsystem and beside the publisher.
//
// What the game runs on:
//   GameTrace               the trace of events a player notices (chimera-sim's black box)
//   GameSound               the sound cues of those events, the music and the vibrations
//   EaseSelection           an ease by name or by curve, as the scene sets it
//   LerpManager             frame waits and timed lerps owned by a scene object
//   Pooler, PoolerHandler,  the effect pools and their registry by name
//   Poolable
//   Singleton               a scene-wide service found or created on first use
//   CollisionMsgReceiver    relays a child trigger's contacts to the component above it
//   extensions/             VornTemplate::Extensions: tweens, vectors, quaternions, colours, lists,
//                           renderers
//   utils/                  VornTemplate::Utils: the current level's data, particles from a pool,
//                           rigid bodies' centre of mass
//
// Library code that no shipped scene calls, kept (and tested) for scenes to come: EventManager and
// IEventListener (a typed event bus), CollisionMsgSender, StringExtensions, TransformExtensions,
// UIExtensions, RendererHandle, InputUtilities and UIUtilities.
//
// It does not know the run, the mutant, the flow or the screens: nothing here includes gameplay.
#include "game/runtime/CollisionMsgReceiver.h"
#include "game/runtime/EaseSelection.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/LerpManager.h"
#include "game/runtime/Poolable.h"
#include "game/runtime/Pooler.h"
#include "game/runtime/PoolerHandler.h"
#include "game/runtime/Singleton.h"
