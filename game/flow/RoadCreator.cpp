#include "game/flow/RoadCreator.h"

#include <cmath>
#include <limits>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/path/RoadMeshGenerator.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayConstants.h"

engine::BezierPath* RoadCreator::CreatePath() {
    if (!actualPath) throw engine::DataError(gameObject().Name(), "RoadCreator.actualPath", "is not set");
    if (!roadMeshHolder) throw engine::DataError(gameObject().Name(), "RoadCreator.roadMeshHolder", "is not set");
    _actualPathTransform = &actualPath->transform();

    engine::Vector3 p = actualPath->GetPoint(3);
    actualPath->MovePoint(3, engine::Vector3(GameManager::currentLevelInfo.lengthOfThePath, p.y, p.z), true);

    auto* generator = actualPath->GetComponent<engine::RoadMeshGenerator>();
    if (!generator)
        throw engine::DataError(actualPath->gameObject().Name(), "RoadMeshGenerator", "is missing beside the path");
    generator->OnPathChanged();

    engine::Vector3 at = _actualPathTransform->Position();
    _actualPathTransform->SetPosition(engine::Vector3(0.0f, at.y, at.z));

    // The left lane's surface: a copy of the holder's object sharing its mesh.
    const engine::GameObject& original = roadMeshHolder->gameObject();
    engine::GameObject* copy = engine::GameObject::Create(original.Name());
    copy->SetLayer(original.Layer());
    copy->transform().SetLocalScale(roadMeshHolder->transform().LossyScale());
    copy->transform().SetPositionAndRotation(engine::Vector3(-GameplayConstants::pathXOffset, at.y, at.z),
                                             roadMeshHolder->transform().Rotation());
    _leftRoad = copy->AddComponent<engine::MeshHolder>();
    _leftRoad->mesh = roadMeshHolder->mesh;
    _leftRoad->color = roadMeshHolder->color;
    _leftRoad->version = roadMeshHolder->version;

    roadMeshHolder->transform().SetPosition(engine::Vector3(GameplayConstants::pathXOffset, at.y, at.z));
    return actualPath;
}

float RoadCreator::ShortestLength(const engine::BezierPath& path) {
    // Moving anchor 3 to x = L carries control 2 with it, so along x the segment's Bernstein
    // coefficients of the derivative are a = x1 - x0, b = x2 - x1 + (L - x3) and c = x3 - x2, of which
    // only b depends on L. The quadratic a(1-t)^2 + 2b t(1-t) + c t^2 stays at or above 0 on 0..1
    // exactly when a and c do and b >= -sqrt(ac).
    if (path.NumPoints() < 4) return std::numeric_limits<float>::infinity();
    float x0 = path.GetPoint(0).x, x1 = path.GetPoint(1).x, x2 = path.GetPoint(2).x, x3 = path.GetPoint(3).x;
    float a = x1 - x0, c = x3 - x2;
    if (a <= 0.0f || c <= 0.0f) return std::numeric_limits<float>::infinity();
    return x3 - x2 + x1 - std::sqrt(a * c);
}
