/*
 * Checks rotations, parenting and sibling order of transforms, and above all that world values
 * stay right when something above them in the hierarchy changes. Expected world positions come
 * either from numbers worked out by hand or from a walk up the chain of local values. World
 * positions are read once before a change so that stale cached values would be noticed after it.
 * The other tests cover refused parents, child order, path lookup and the placing of templates.
 */
#include "engine/Transform.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "testkit/Harness.h"

using namespace engine;

namespace {

// The tolerance of 1e-3 leaves room for float rounding, and the label tells which case failed.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST(EulerAngles, RoundTrip) {
    // One rotation can be written as different angles, so the angles that come back are not
    // compared with those that went in.
    const Vector3 cases[] = {{0, 0, 0},      {0, 0, 90}, {0, 180, 0},   {30, 45, 60},
                             {10, 200, 350}, {89, 0, 0}, {300, 120, 15}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Same rotation: both turn a probe vector the same way.
        ExpectNear(q * Vector3{1, 2, 3}, back * Vector3{1, 2, 3}, "rotation preserved");
    }
    // These fix the direction of a positive turn about each axis, which the round trip would not
    // notice if it were reversed throughout.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0}, "z turns x to y");
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0}, "y turns z to x");
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 1, 0}, {0, 0, 1}, "x turns y to z");
}

struct ParentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 expectedLocal;
    Vector3 expectedWorld;
    Vector3 expectedLocalScale;
};

TEST(TransformHierarchy, SetParentKeepsWorldOrLocalValues) {
    // Parent at (10, 0, 0), turned 90 degrees about z, scaled 2; child at world (10, 2, 0).
    const ParentCase cases[] = {
        {"world stays", true, {1, 0, 0}, {10, 2, 0}, {0.5f, 0.5f, 0.5f}},
        {"local stays", false, {10, 2, 0}, {6, 20, 0}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        testkit::Harness h;
        Transform* parent = GameObject::Create("parent")->transform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 0, 90});
        parent->SetLocalScale({2, 2, 2});
        Transform* child = GameObject::Create("child")->transform();
        child->SetPosition({10, 2, 0});
        // With the world position kept, the offset (0, 2, 0) from the parent is turned back to (2,
        // 0, 0) and halved to (1, 0, 0). With the local one kept, (10, 2, 0) is doubled to (20, 4,
        // 0), turned to (-4, 20, 0) and moved by 10 to (6, 20, 0).
        child->SetParent(parent, c.worldPositionStays);
        ExpectNear(child->localPosition(), c.expectedLocal, c.name);
        ExpectNear(child->position(), c.expectedWorld, c.name);
        ExpectNear(child->localScale(), c.expectedLocalScale, c.name);
        // The child has no turn of its own: keeping world values leaves it at 0, keeping local
        // ones makes it take on the parent's 90 degrees.
        EXPECT_NEAR(child->eulerAngles().z, c.worldPositionStays ? 0 : 90, 1e-3) << c.name;
        EXPECT_EQ(child->parent(), parent);
        // Mapping the world position back through the parent has to give the local one, whichever
        // way the child was attached.
        ExpectNear(parent->InverseTransformPoint(child->position()), child->localPosition(),
                   c.name);
    }
}

// The world position as the chain of local values gives it, with no cache involved.
Vector3 ChainPosition(const Transform* t, Vector3 p = {}) {
    // Goes from the object up to the root and at each level scales, then turns, then moves;
    // another order would give a different point. With p left at zero the result is the object's
    // own origin, otherwise it is p taken as a local point.
    for (; t != nullptr; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    }
    return p;
}

TEST(TransformHierarchy, ChangingAnAncestorMovesEveryDescendant) {
    struct Change {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They all take
        // the second transform, though just the reparent case uses it.
        void (*apply)(Transform* mid, Transform* other);
    };
    const Change changes[] = {
        {"local position",
         [](Transform* m, Transform*) {
             m->SetLocalPosition({4, -3, 1});
         }},
        {"world position",
         [](Transform* m, Transform*) {
             m->SetPosition({-7, 2, 0});
         }},
        {"rotation",
         [](Transform* m, Transform*) {
             m->SetLocalEulerAngles({0, 30, 45});
         }},
        {"scale",
         [](Transform* m, Transform*) {
             m->SetLocalScale({2, 0.5f, 3});
         }},
        {"reparent", [](Transform* m, Transform* o) { m->SetParent(o, false); }},
    };
    for (const auto& c : changes) {
        testkit::Harness h;
        Transform* root = GameObject::Create("root")->transform();
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalEulerAngles({0, 0, 90});
        Transform* other = GameObject::Create("other")->transform();
        other->SetLocalPosition({100, 0, 0});
        Transform* mid = GameObject::Create("mid", root)->transform();
        mid->SetLocalPosition({5, 0, 0});
        std::vector<Transform*> leaves;
        for (int i = 0; i < 3; ++i) {
            Transform* a = GameObject::Create("a", mid)->transform();
            // For i = 2, before any change, the walk gives (0, 2, 0), then (5, 2, 0) under mid,
            // which root turns to (-2, 5, 0) and moves to (-1, 7, 3).
            a->SetLocalPosition({0, static_cast<float>(i), 0});
            // A second level below mid, so a change that reached just the direct children would be
            // caught.
            Transform* b = GameObject::Create("b", a)->transform();
            b->SetLocalPosition({1, 1, static_cast<float>(i)});
            leaves.push_back(a);
            leaves.push_back(b);
        }
        // Read every world position first, so each cache is filled before the change.
        for (Transform* t : leaves) ExpectNear(t->position(), ChainPosition(t), c.name);
        c.apply(mid, other);
        ExpectNear(mid->position(), ChainPosition(mid), c.name);
        for (Transform* t : leaves) {
            ExpectNear(t->position(), ChainPosition(t), c.name);
            // Also covers the rotation and scale that reach the leaf, which its origin alone would
            // not fully show.
            ExpectNear(t->TransformPoint({1, 2, 3}), ChainPosition(t, {1, 2, 3}), c.name);
        }
    }
}

TEST(TransformHierarchy, ParentingIntoOwnSubtreeIsRefused) {
    testkit::Harness h;
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    // b is a child of a, so accepting this would close a loop, and a walk up the parents would
    // never end.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    // An object as its own parent is the shortest such loop and is refused in the same way.
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformHierarchy, SiblingOrderAndPaths) {
    testkit::Harness h;
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = GameObject::Create("a", root)->transform();
    Transform* b = GameObject::Create("b", root)->transform();
    Transform* c = GameObject::Create("c", root)->transform();
    GameObject::Create("leaf", b);
    auto names = [&] {
        std::string s;
        // Joins the children's names in sibling order, so a whole order compares as one short
        // string.
        for (int i = 0; i < root->childCount(); ++i) s += root->GetChild(i)->name();
        return s;
    };
    EXPECT_EQ(names(), "abc");
    c->SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    c->SetAsLastSibling();
    // The line before brought the order back to "abc", so moving b to the front gives "bac".
    b->SetSiblingIndex(0);
    EXPECT_EQ(names(), "bac");
    a->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(names(), "bca");
    // Index 99 ended up as 2, the last place among three children.
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    // An index past the end or below zero gives null and does not throw.
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);

    // An ASSERT, because the next line goes through the returned pointer.
    ASSERT_NE(root->Find("b/leaf"), nullptr);
    EXPECT_EQ(root->Find("b/leaf")->parent(), b);
    // A path is followed step by step from the root: a leaf exists, but under b and not under a.
    EXPECT_EQ(root->Find("a/leaf"), nullptr);
    EXPECT_EQ(root->Find("missing"), nullptr);

    // Instantiate places a template at the asked sibling index, at unit scale.
    Object::RegisterTemplate("item", [](GameObject&) {});
    // The children are b, c and a at this point, so index 1 puts the item between b and c.
    GameObject* item = Object::Instantiate("item", root, 1);
    EXPECT_EQ(item->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(item->transform()->localScale(), Vector3::one());
    EXPECT_THROW(Object::Instantiate("no-such-template"), std::invalid_argument);

    // Roots have an order too.
    Transform* other = GameObject::Create("other")->transform();
    other->SetAsFirstSibling();
    // root was created first, so other is at the front because of the move and not because of its
    // age.
    EXPECT_EQ(h.scene().GetRootGameObjects().front()->name(), "other");
}

}  // namespace
