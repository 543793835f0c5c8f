/*
 * Writes, once at start, the capitals that CaptionOf makes of the gate's first option, so an
 * option set later is not picked up here.
 */
#include "game/run/PartCaption.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "game/run/Gate.h"

void PartCaption::Start() {
    auto* text = GetComponent<engine::WorldText>();
    if (!gate) throw engine::DataError(gameObject().Name(), "PartCaption.gate", "is not set");
    if (!text) throw engine::DataError(gameObject().Name(), "PartCaption", "needs a WorldText on its object");
    text->SetText(Gate::CaptionOf(gate->GetInjectedOption().part()));
}
