#include "engine/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "testkit/Harness.h"

namespace engine {
namespace {

struct Item : Registered<Item> {
    explicit Item(std::string n) : Registered<Item>(this), name(std::move(n)) {}
    std::string name;
};

std::vector<std::string> Walk(const std::function<void(Item*)>& during = nullptr) {
    std::vector<std::string> seen;
    ComponentRegistry<Item>::ForEach([&](Item* i) {
        seen.push_back(i->name);
        if (during) during(i);
    });
    return seen;
}

using Names = std::vector<std::string>;

TEST(ComponentRegistry, WalksWithoutCopyingYetKeepsTheSnapshotGuarantees) {
    auto a = std::make_unique<Item>("a");
    auto b = std::make_unique<Item>("b");
    auto c = std::make_unique<Item>("c");
    EXPECT_EQ(Walk(), (Names{"a", "b", "c"}));

    // Added during a walk: seen by the next walk only.
    std::unique_ptr<Item> d;
    EXPECT_EQ(Walk([&](Item* i) {
                  if (i->name == "a") d = std::make_unique<Item>("d");
              }),
              (Names{"a", "b", "c"}));
    EXPECT_EQ(Walk(), (Names{"a", "b", "c", "d"}));

    // Removed during a walk: one not reached yet is skipped, the rest go on in order.
    EXPECT_EQ(Walk([&](Item* i) {
                  if (i->name == "a") c.reset();
                  if (i->name == "b") a.reset();  // already visited
              }),
              (Names{"a", "b", "d"}));
    EXPECT_EQ(Walk(), (Names{"b", "d"}));

    // Nested walks: the inner one's removals hold for the outer one too.
    Names inner;
    EXPECT_EQ(Walk([&](Item* i) {
                  if (i->name != "b") return;
                  inner = Walk([&](Item* j) {
                      if (j->name == "b") d.reset();
                  });
              }),
              (Names{"b"}));
    EXPECT_EQ(inner, (Names{"b"}));
    EXPECT_EQ(ComponentRegistry<Item>::Snapshot().size(), 1u);
}

// Draws by counting; the first one drawn destroys one sibling and adds another.
struct Drawn : Graphic {
    std::vector<std::string>* log = nullptr;
    std::function<void()> once;
    void Render(RenderContext&, float) override {
        log->push_back(gameObject()->name());
        if (auto f = std::exchange(once, nullptr)) f();
    }
};

TEST(ComponentRegistry, ComponentsAddedOrDestroyedDuringAFrameBehaveAsBefore) {
    testkit::Harness harness;
    std::vector<std::string> log;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto add = [&](const char* name) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        go->AddComponent<RectTransform>();
        auto* d = go->AddComponent<Drawn>();
        d->log = &log;
        return d;
    };
    Drawn* first = add("first");
    Drawn* doomed = add("doomed");
    add("last");
    first->once = [&] {
        Object::Destroy(doomed);
        add("added")->log = &log;
    };
    harness.RunFrame();
    // Destroyed during the frame: not drawn; added during the draw walk: drawn the next frame.
    EXPECT_EQ(log, (Names{"first", "last"}));
    log.clear();
    harness.RunFrame();
    EXPECT_EQ(log, (Names{"first", "last", "added"}));
}

}  // namespace
}  // namespace engine
