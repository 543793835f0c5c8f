#pragma once
// The level data asset (resource path "Levels/N") and its records: the road's length, the gates,
// heal pickups and obstacles along it, the backdrop and the enemy's strength. Enumerations are
// stored by name; their numbers, which must not change, are accepted too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/levels/InjectionOption.h"

namespace engine {
class DataReader;
}

enum class WhereOnPath : std::int32_t { Left = 0, Right = 1, Middle = 2 };
enum class BackgroundEnv : std::int32_t { None = 0, Pyramids = 1, City = 2 };
enum class GateType : std::int32_t { Single = 0, Double = 1 };
enum class ObstacleChoice : std::int32_t { Saw = 0, Blade = 1, Fan = 2, Axe = 3, Flail = 4 };

/// A place on the road: a time of the road's path (0 start, 1 end) and a lane.
struct LevelObject {
    /// Within -timeOnPathBound..timeOnPathBound: a time beyond 0..1 wraps as the road's path does, and
    /// far beyond it a float no longer keeps the fraction that places the item.
    float timeOnPath = 0.0f;
    static constexpr float timeOnPathBound = 100.0f;
    WhereOnPath whereOnPath = WhereOnPath::Left;
};

struct ObstacleObject : LevelObject {
    ObstacleChoice obstacleChoice = ObstacleChoice::Saw;
    /// World rotation as Euler angles in degrees.
    engine::Vector3 rotation{0.0f};
};

struct GateObject {
    /// Bounded as LevelObject's.
    float timeOnPath = 0.0f;
    WhereOnPath whereOnPath = WhereOnPath::Left;
    GateType gateType = GateType::Single;
    InjectionOption injectionOption;
    /// Read only for a double gate.
    InjectionOption secondInjectionOption;
};

struct LevelInfo {
    BackgroundEnv backgroundEnv = BackgroundEnv::None;
    /// The sky material's resource name ("Skies/DesertNoon").
    std::string skyboxMat;
    engine::Color fogColor{0.0f};
    engine::Color envMatColor{0.0f};
    /// Above 0 and at most multiplierBound: the shipped enemies stay within 0.6..1.3, and ten times the
    /// default attack is more than any fight lasts a frame against.
    float enemyMutantSpeedMultiplier = 0.0f;
    float enemyMutantPowerMultiplier = 0.0f;
    static constexpr float multiplierBound = 10.0f;
    /// World units from the start of the road to its end, above 0 and at most lengthOfThePathBound:
    /// the road's vertices and surface grow with it (about five times the longest shipped road, 190).
    float lengthOfThePath = 0.0f;
    static constexpr float lengthOfThePathBound = 1000.0f;
    /// Each of the three arrays holds at most itemsBound items (the longest shipped level holds 16 a
    /// kind); reading stops at the first item past it.
    static constexpr std::size_t itemsBound = 1000;
    std::vector<GateObject> gateObjects;
    std::vector<LevelObject> healPickupObjects;
    std::vector<ObstacleObject> obstacleObjects;
    /// The file it was read from, for messages ("" for a level made in code).
    std::string file;
};

template <> struct engine::EnumNames<WhereOnPath> {
    static constexpr std::pair<std::string_view, WhereOnPath> values[] = {
        {"Left", WhereOnPath::Left}, {"Right", WhereOnPath::Right}, {"Middle", WhereOnPath::Middle}};
};
template <> struct engine::EnumNames<BackgroundEnv> {
    static constexpr std::pair<std::string_view, BackgroundEnv> values[] = {
        {"None", BackgroundEnv::None}, {"Pyramids", BackgroundEnv::Pyramids}, {"City", BackgroundEnv::City}};
};
template <> struct engine::EnumNames<GateType> {
    static constexpr std::pair<std::string_view, GateType> values[] = {{"Single", GateType::Single},
                                                                       {"Double", GateType::Double}};
};
template <> struct engine::EnumNames<ObstacleChoice> {
    static constexpr std::pair<std::string_view, ObstacleChoice> values[] = {{"Saw", ObstacleChoice::Saw},
                                                                             {"Blade", ObstacleChoice::Blade},
                                                                             {"Fan", ObstacleChoice::Fan},
                                                                             {"Axe", ObstacleChoice::Axe},
                                                                             {"Flail", ObstacleChoice::Flail}};
};

void Read(const engine::DataReader& r, LevelObject& out);
void Read(const engine::DataReader& r, ObstacleObject& out);
void Read(const engine::DataReader& r, GateObject& out);
void Read(const engine::DataReader& r, LevelInfo& out);
