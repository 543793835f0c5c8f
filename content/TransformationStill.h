#pragma once
// A still of a mutant's arms turning from Human into another animal's, held at a fraction of the
// blend: the mutant's own ChangePart starts it, and its converters are stopped there. For the
// gallery, so a transformation can be judged frame by frame in one picture.
#include "engine/core/Component.h"
#include "game/levels/InjectionOption.h"

namespace content {

class TransformationStill : public engine::Component {
public:
    MutantAnimals animal = MutantAnimals::Rhino;
    /// How far into the mutant's transformationDuration the still is held, 0..1.
    float fraction = 0.0f;

    /// After the mutant's own start step (this component is added after the Mutant).
    void Start() override;
};

} // namespace content
