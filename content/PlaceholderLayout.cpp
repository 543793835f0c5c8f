#include "content/PlaceholderLayout.h"

#include <algorithm>

namespace content {

namespace {
// The four serum colours of the gates (rhino, eagle, shark, crab) and the hazards' red.
const engine::Color kAnimalColors[4] = {
    {0.55f, 0.55f, 0.60f, 1.0f}, {0.95f, 0.75f, 0.20f, 1.0f}, {0.20f, 0.50f, 0.95f, 1.0f}, {0.95f, 0.35f, 0.25f, 1.0f}};
const engine::Color kObstacleColor{0.85f, 0.10f, 0.12f, 1.0f};
const engine::Color kPickupColor{0.20f, 0.90f, 0.35f, 1.0f};

// Sky and fog moods, one per level in turn.
struct Mood {
    engine::Color fog, sky, horizon, ground;
};
const Mood kMoods[3] = {
    {{0.78f, 0.87f, 0.96f, 1}, {0.28f, 0.52f, 0.90f, 1}, {0.80f, 0.88f, 0.96f, 1}, {0.45f, 0.42f, 0.38f, 1}},
    {{0.96f, 0.80f, 0.62f, 1}, {0.55f, 0.45f, 0.80f, 1}, {0.98f, 0.78f, 0.58f, 1}, {0.55f, 0.40f, 0.30f, 1}},
    {{0.70f, 0.92f, 0.88f, 1}, {0.20f, 0.60f, 0.75f, 1}, {0.72f, 0.92f, 0.90f, 1}, {0.30f, 0.45f, 0.40f, 1}},
};
} // namespace

PlaceholderLayout PlaceholderLayout::ForLevel(int level) {
    level = std::max(level, 1);
    PlaceholderLayout layout;
    layout.roadLength = 150.0f + 15.0f * static_cast<float>(std::min(level, 20));
    const Mood& mood = kMoods[(level - 1) % 3];
    layout.fogColor = mood.fog;
    layout.skyColor = mood.sky;
    layout.horizonColor = mood.horizon;
    layout.groundColor = mood.ground;
    // A fixed little generator, so a level always looks the same.
    unsigned state = 2654435761u * static_cast<unsigned>(level);
    auto next = [&state](unsigned n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 16) % n;
    };
    for (float d = 25.0f; d < layout.roadLength - 15.0f; d += 22.0f) {
        PlacedObject gate{PlacedObject::Kind::Gate, d, static_cast<int>(next(3)) - 1, kAnimalColors[next(4)]};
        layout.objects.push_back(gate);
        // A second gate beside the first gives the player a choice.
        int other = (gate.lane + 2 + static_cast<int>(next(2))) % 3 - 1;
        if (other != gate.lane) layout.objects.push_back({PlacedObject::Kind::Gate, d, other, kAnimalColors[next(4)]});
        if (d + 11.0f < layout.roadLength - 15.0f) {
            bool hazard = next(3) != 0 || level > 5;
            layout.objects.push_back({hazard ? PlacedObject::Kind::Obstacle : PlacedObject::Kind::Pickup, d + 11.0f,
                                      static_cast<int>(next(3)) - 1, hazard ? kObstacleColor : kPickupColor});
        }
    }
    return layout;
}

} // namespace content
