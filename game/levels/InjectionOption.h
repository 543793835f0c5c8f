#pragma once
// The body parts and animals of the mutant, and the option a gate injects: one part turned into one
// animal's. The numbers are stored in the level data and must not change.
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/EnumNames.h"

namespace engine {
class DataReader;
}

enum class Parts : std::int32_t { Arms = 0, Head = 1, Legs = 2 };
enum class MutantAnimals : std::int32_t { Rhino = 0, Eagle = 1, Shark = 2, Crab = 3, Human = 4 };
enum class PartDirection : std::int32_t { None = 0, Left = 1, Right = 2 };

/// A part and an animal, fixed at construction; equal when both are.
class InjectionOption {
public:
    InjectionOption() = default;
    InjectionOption(Parts part, MutantAnimals mutantAnimal) : _part(part), _mutantAnimal(mutantAnimal) {}

    Parts part() const { return _part; }
    MutantAnimals mutantAnimal() const { return _mutantAnimal; }
    bool operator==(const InjectionOption&) const = default;

private:
    Parts _part = Parts::Arms;
    MutantAnimals _mutantAnimal = MutantAnimals::Rhino;
};

template <> struct engine::EnumNames<Parts> {
    static constexpr std::pair<std::string_view, Parts> values[] = {
        {"Arms", Parts::Arms}, {"Head", Parts::Head}, {"Legs", Parts::Legs}};
};
template <> struct engine::EnumNames<MutantAnimals> {
    static constexpr std::pair<std::string_view, MutantAnimals> values[] = {{"Rhino", MutantAnimals::Rhino},
                                                                            {"Eagle", MutantAnimals::Eagle},
                                                                            {"Shark", MutantAnimals::Shark},
                                                                            {"Crab", MutantAnimals::Crab},
                                                                            {"Human", MutantAnimals::Human}};
};
template <> struct engine::EnumNames<PartDirection> {
    static constexpr std::pair<std::string_view, PartDirection> values[] = {
        {"None", PartDirection::None}, {"Left", PartDirection::Left}, {"Right", PartDirection::Right}};
};

/// Reads {"part": "Legs", "mutantAnimal": "Shark"} (names or stored numbers).
void Read(const engine::DataReader& r, InjectionOption& out);
