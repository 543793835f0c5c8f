/*
 * Overrides both entry callbacks with empty bodies, so neither argument is read.
 */
#include "game/runtime/CollisionMsgSender.h"

void CollisionMsgSender::OnTriggerEnter(engine::Collider& /*other*/) {}

void CollisionMsgSender::OnCollisionEnter(const engine::Collision& /*collision*/) {}
