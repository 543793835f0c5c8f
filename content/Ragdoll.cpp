#include "content/Ragdoll.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace content {

namespace {

struct Limits {
    Vector3 axis;
    Vector3 swingAxis;
    float lowTwist, highTwist, swing1, swing2;
};

// The bone of that name under `root` (made at `localPosition` under `parent` when building), with its body.
RigidBody* Bone(const char* name, Transform* parent, Vector3 localPosition, float mass, Transform* root, bool make) {
    GameObject* bone = nullptr;
    if (make) {
        bone = GameObject::Create(name, parent);
        bone->transform().SetLocalPosition(localPosition);
    } else {
        Transform* found = root->FindDeep(name);
        if (!found) throw DataError(root->gameObject().Name(), name, "the ragdoll's bone is missing");
        bone = &found->gameObject();
    }
    auto* body = bone->AddComponent<RigidBody>(mass);
    // Limbs this small jitter against their limits: damp their turning and let them rest early.
    body->SetAngularDrag(2.0f);
    body->SetSleepThreshold(0.02f);
    return body;
}

void Joint(RigidBody* body, RigidBody* parent, const Limits& l) {
    auto* joint = body->gameObject().AddComponent<CharacterJoint>();
    joint->connectedBody = parent;
    joint->axis = l.axis;
    joint->swingAxis = l.swingAxis;
    joint->lowTwistLimit = l.lowTwist;
    joint->highTwistLimit = l.highTwist;
    joint->swing1Limit = l.swing1;
    joint->swing2Limit = l.swing2;
    joint->enableProjection = true;
}

// One side's arm and leg; side is -1 for the left (the character faces +z, its left is -x).
void Limbs(float side, RigidBody* spine, RigidBody* hips, const char* arm, const char* foreArm, const char* upLeg,
           const char* leg, Transform* root, bool make) {
    RigidBody* a = Bone(arm, &spine->transform(), {0.17f * side, 0.19f, 0.0f}, 0.5f, root, make);
    a->gameObject().AddComponent<CapsuleCollider>(0.045f, 0.2f, 0, Vector3(0.1f * side, 0.0f, 0.0f));
    Joint(a, spine, {{side, 0, 0}, {0, 0, 1}, -30, 30, 70, 50});

    RigidBody* f = Bone(foreArm, &a->transform(), {0.2f * side, 0.0f, 0.0f}, 0.4f, root, make);
    f->gameObject().AddComponent<CapsuleCollider>(0.04f, 0.2f, 0, Vector3(0.1f * side, 0.0f, 0.0f));
    // The elbow mostly bends about the up axis.
    Joint(f, a, {{side, 0, 0}, {0, 1, 0}, -10, 10, 80, 10});

    RigidBody* u = Bone(upLeg, &hips->transform(), {0.08f * side, -0.05f, 0.0f}, 1.0f, root, make);
    u->gameObject().AddComponent<CapsuleCollider>(0.055f, 0.22f, 1, Vector3(0.0f, -0.11f, 0.0f));
    Joint(u, hips, {{0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30});

    RigidBody* l = Bone(leg, &u->transform(), {0.0f, -0.22f, 0.0f}, 0.8f, root, make);
    l->gameObject().AddComponent<CapsuleCollider>(0.05f, 0.23f, 1, Vector3(0.0f, -0.115f, 0.0f));
    // The knee mostly bends about the side axis.
    Joint(l, u, {{0, -1, 0}, {1, 0, 0}, -10, 10, 80, 10});
}

// Makes the bones under `root` (make true) or finds them there, and gives each its body, collider and joint.
void Bodies(Transform* root, bool make) {
    RigidBody* hips = Bone(Ragdoll::BoneNames[0], root, {0.0f, 0.5f, 0.0f}, 2.5f, root, make);
    hips->gameObject().AddComponent<BoxCollider>(Vector3(0.26f, 0.14f, 0.16f));

    RigidBody* spine = Bone(Ragdoll::BoneNames[1], &hips->transform(), {0.0f, 0.07f, 0.0f}, 2.5f, root, make);
    spine->gameObject().AddComponent<BoxCollider>(Vector3(0.28f, 0.22f, 0.16f), Vector3(0.0f, 0.11f, 0.0f));
    Joint(spine, hips, {{0, 1, 0}, {1, 0, 0}, -15, 15, 20, 15});

    RigidBody* head = Bone(Ragdoll::BoneNames[2], &spine->transform(), {0.0f, 0.24f, 0.0f}, 1.0f, root, make);
    head->gameObject().AddComponent<CapsuleCollider>(0.12f, 0.25f, 1, Vector3(0.0f, 0.12f, 0.0f));
    Joint(head, spine, {{0, 1, 0}, {1, 0, 0}, -40, 40, 30, 20});

    const auto& n = Ragdoll::BoneNames;
    Limbs(-1.0f, spine, hips, n[3], n[4], n[7], n[8], root, make);
    Limbs(1.0f, spine, hips, n[5], n[6], n[9], n[10], root, make);
}

} // namespace

GameObject* Ragdoll::Build(Transform* parent) {
    GameObject* root = GameObject::Create("Ragdoll", parent);
    Bodies(&root->transform(), true);
    return root;
}

void Ragdoll::Rig(Transform* root) { Bodies(root, false); }

ObjectTemplate Ragdoll::Template() {
    return ObjectTemplate("RagdollPf", [](Transform* parent) { return Build(parent); });
}

} // namespace content
