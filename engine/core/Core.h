#pragma once
// engine/core: scene objects, nodes and components with their lifecycle, object templates, scenes,
// time, frame routines, the random generator, the log, the persistent store, pointer input, layers
// and the Euler convention. The resource loader (Resources.h) and the reader of data assets
// (DataReader.h) are included where they are used: they bring the JSON library, the costliest
// header to compile, into every source that includes them.
// It does not step physics, advance tweens, animate, render or own the loop: those are the other
// modules and engine/platform.
#include "engine/core/Component.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Store.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
