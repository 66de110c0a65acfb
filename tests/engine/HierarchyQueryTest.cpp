/*
 * Checks which objects the component and scene searches return, using one small tree built anew
 * for each test. Markers carry numbers, so a result list shows both the selection and its order:
 * parents before children, and a child's whole branch before its next sibling. Inactive objects
 * are left out unless asked for, while a disabled component is still found.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Scripted;

namespace {

class Marker : public Behaviour {
  public:
    explicit Marker(int id) : id(id) {}
    int id;
};

// root(1) -> a(2) -> a1(3, inactive) ; root -> b(4, disabled component) ; other root(5, tagged)
struct Tree : ::testing::Test {
    testkit::Harness h;
    GameObject *root, *a, *a1, *b, *other;
    void SetUp() override {
        root = GameObject::Create("root");
        root->AddComponent<Marker>(1);
        a = GameObject::Create("a", root->transform());
        a->AddComponent<Marker>(2);
        a1 = GameObject::Create("a1", a->transform());
        a1->AddComponent<Marker>(3);
        // Switches off the object, which hides its marker from the default searches.
        a1->SetActive(false);
        b = GameObject::Create("b", root->transform());
        // Switches off only the component; its object stays active, so 4 appears in the results.
        b->AddComponent<Marker>(4)->SetEnabled(false);
        other = GameObject::Create("other");
        other->AddComponent<Marker>(5);
        other->SetTag("Player");
    }
    static std::vector<int> Ids(const std::vector<Marker*>& ms) {
        std::vector<int> ids;
        for (auto* m : ms) ids.push_back(m->id);
        return ids;
    }
};

TEST_F(Tree, ComponentQueries) {
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->id, 2);
    // The search starts at the object itself, so an inactive start yields null by default.
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(true)->id, 3);
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 2);  // skips the inactive a1
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true)->id, 3);
    EXPECT_EQ(b->GetComponentInParent<Marker>()->id, 4);
    EXPECT_EQ(root->GetComponent<Scripted>(), nullptr);
    // A query by base class finds derived components: the one Marker counts as a Behaviour.
    EXPECT_EQ(root->GetComponents<Behaviour>().size(), 1u);
    EXPECT_EQ(b->GetComponent<Marker>()->transform(), b->transform());
}

TEST_F(Tree, SceneWideFinds) {
    EXPECT_EQ(Ids(Scene::FindObjectsOfType<Marker>()), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(Ids(Scene::FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Scene::FindObjectOfType<Marker>()->id, 1);
    EXPECT_EQ(Scene::FindWithTag("Player"), other);
    EXPECT_EQ(Scene::FindWithTag("Nobody"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    // A bare name matches at depth, whereas a name with slashes is followed from a root object.
    EXPECT_EQ(Scene::Find("a"), a);
    EXPECT_EQ(Scene::Find("root/a"), a);
    EXPECT_EQ(Scene::Find("a1"), nullptr);  // inactive
    EXPECT_EQ(Scene::Find("root/a/a1"), nullptr);
    EXPECT_EQ(Scene::Find("a/a1"), nullptr);  // paths start at a root
    EXPECT_EQ(Scene::Find(""), nullptr);

    // Destroyed objects vanish from searches at once, children included. The object count is read
    // after a frame, when only "other" is left.
    Object::Destroy(root);
    EXPECT_EQ(Ids(Scene::FindObjectsOfType<Marker>(true)), (std::vector<int>{5}));
    EXPECT_EQ(Scene::Find("a"), nullptr);
    h.RunFrame();
    EXPECT_EQ(h.scene().objectCount(), 1u);
}

}  // namespace
