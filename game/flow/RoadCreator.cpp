#include "game/flow/RoadCreator.h"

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
