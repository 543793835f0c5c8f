/*
 * Sends a copy back to the pool recorded at its hand-out, or throws a DataError when that pool is
 * gone.
 */
#include "game/runtime/Poolable.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "game/runtime/Pooler.h"

void Poolable::ClearMe() {
    Pooler* pooler = myPooler.Get();
    if (!pooler) throw engine::DataError(gameObject().Name(), "Poolable.myPooler", "no pool handed this copy out");
    pooler->ClearObject(*this);
}
