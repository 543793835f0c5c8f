#pragma once
// The caption of a gate whose picture shows the part it gives: it names that part in words (ARMS,
// HEAD, LEGS), as a double gate's captions do, once the gate has its option.
#include "engine/core/Component.h"

class Gate;

class PartCaption : public engine::Component {
public:
    /// The gate whose option it names; set by the template, on the same gate. Required.
    Gate* gate = nullptr;

    /// Writes the part's name into the world text on its object.
    void Start() override;
};
