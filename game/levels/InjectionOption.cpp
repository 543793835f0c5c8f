/*
 * Builds a new option from both fields, as it has no setters.
 */
#include "game/levels/InjectionOption.h"

#include "engine/core/DataReader.h"

void Read(const engine::DataReader& r, InjectionOption& out) {
    out = InjectionOption(r.Get<Parts>("part"), r.Get<MutantAnimals>("mutantAnimal"));
}
