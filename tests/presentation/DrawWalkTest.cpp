/*
 * Compares what Presentation::RenderFrame draws with what a fresh walk over the object tree should
 * draw, after changes made between frames and in the middle of one. DrawWalk builds named images
 * on the fixture's canvas and reads a recording renderer back as a list of names, so draw order
 * becomes a plain list to compare. HookImage lets a case change the tree at an exact point of the
 * walk. The parameterised suites draw first, so that there is something cached, then apply a
 * change and draw again. Sorting, group alpha and nested frames have tests of their own.
 */
#include "engine/Presentation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/CanvasGroup.h"
#include "engine/NullRenderer.h"
#include "engine/Object.h"

// A frame in which nothing structural changed replays the canvas's walk from a cached list;
// these cases pin that every kind of change (between frames and during a frame's draws) gives
// what the walk over the tree gives.
namespace engine::test {
namespace {

// An image that runs a hook once, right after drawing itself.
class HookImage : public Image {
  public:
    std::function<void()> hook;
    void Render(RenderContext& ctx, float alpha) override {
        Image::Render(ctx, alpha);
        if (hook) {
            // The hook is taken out before it runs, so it fires once even if it draws a frame that
            // reaches this image again; otherwise a nested frame would recurse without end.
            // Running the local copy also keeps the function alive if the hook replaces the
            // member. A moved-from std::function has an unspecified content, hence the explicit
            // null.
            auto run = std::move(hook);
            hook = nullptr;
            run();
        }
    }
};

// Not a gtest class itself: the suites below combine it with Test or TestWithParam, and the change
// functions take it by reference, so the same helpers serve them all.
class DrawWalk : public UiFixture {
  public:
    DrawWalk() {
        recorder = std::make_shared<NullRenderer>();
        recorder->recording = true;
    }
    // A 10 x 10 image drawn as its name.
    GameObject* Item(const std::string& name, Transform* parent = nullptr) {
        // The last argument is false because the image is the HookImage added next; each item is
        // then drawn once, under its own name.
        GameObject* go = Element(name, {0, 0}, {10, 10}, parent, false);
        go->AddComponent<HookImage>()->SetSprite(
            AssetCatalogue::MakeShape(name, Color::White(), 10, 10));
        return go;
    }
    static HookImage* Hook(GameObject* go) { return go->GetComponent<HookImage>(); }
    // Draws one frame and returns the sprite names in draw order. Other kinds of record are left
    // out, and the records are those of this frame alone, so two calls in a row give equal lists
    // when nothing changed.
    std::vector<std::string> Drawn() {
        Presentation::RenderFrame(*recorder);
        std::vector<std::string> out;
        for (const auto& r : recorder->records())
            if (r.kind == DrawRecord::Kind::Triangles) out.push_back(r.sprite);
        return out;
    }
    std::shared_ptr<NullRenderer> recorder;
};

using Names = std::vector<std::string>;

class DrawWalkFrames : public ::testing::Test, public DrawWalk {};

// Objects a, b (with b1 under it) and c on the canvas, in that order.
struct Tree {
    GameObject *a, *b, *b1, *c;
};

// One change to the tree a, b (b1), c and the names expected in every frame after it.
struct ChangeCase {
    const char* name;
    std::function<void(DrawWalk&, Tree&)> change;
    Names drawn;
};

// gtest prints a parameter with this operator, so a failure shows the case name rather than raw
// bytes.
std::ostream& operator<<(std::ostream& os, const ChangeCase& c) {
    return os << c.name;
}

class ChangeBetweenFrames : public ::testing::TestWithParam<ChangeCase>, public DrawWalk {};

TEST_P(ChangeBetweenFrames, NextFrameDrawsTheChangedTree) {
    Tree t;
    t.a = Item("a");
    t.b = Item("b");
    t.b1 = Item("b1", t.b->transform());
    t.c = Item("c");
    ASSERT_EQ(Drawn(), (Names{"a", "b", "b1", "c"}));
    // The first frame builds the cached walk and this one replays it. Without it the change would
    // not be tested against a cache known to work.
    ASSERT_EQ(Drawn(), (Names{"a", "b", "b1", "c"}));  // the same from the cached walk
    GetParam().change(*this, t);
    EXPECT_EQ(Drawn(), GetParam().drawn);
    // The frame after the change has to notice it; this one checks the list cached from then on.
    EXPECT_EQ(Drawn(), GetParam().drawn) << "a second frame after the change";
}

// Expected order is depth first: a node's graphics, then its children, then its next sibling.
// Moving c under a therefore gives a, c, b, b1, and hiding b takes b1 with it, while disabling
// only b's image leaves b1 drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeBetweenFrames,
    ::testing::Values(
        ChangeCase{"ReparentUnderAnEarlierNode",
                   [](DrawWalk&, Tree& t) { t.c->transform()->SetParent(t.a->transform()); },
                   {"a", "c", "b", "b1"}},
        ChangeCase{"MoveToFirstSibling",
                   [](DrawWalk&, Tree& t) { t.c->transform()->SetAsFirstSibling(); },
                   {"c", "a", "b", "b1"}},
        ChangeCase{
            "DeactivateAParent", [](DrawWalk&, Tree& t) { t.b->SetActive(false); }, {"a", "c"}},
        ChangeCase{"ReactivateAParent",
                   [](DrawWalk& w, Tree& t) {
                       t.b->SetActive(false);
                       // A frame drawn while b is off caches a walk without it, so switching it on
                       // again must bring b and b1 back into the list.
                       w.Drawn();
                       t.b->SetActive(true);
                   },
                   {"a", "b", "b1", "c"}},
        ChangeCase{"DisableAGraphic",
                   [](DrawWalk&, Tree& t) { DrawWalk::Hook(t.b)->SetEnabled(false); },
                   {"a", "b1", "c"}},
        ChangeCase{"DestroyBeforeTheFrameEnds",
                   [](DrawWalk&, Tree& t) { Object::Destroy(t.b); },
                   {"a", "c"}},
        ChangeCase{"DestroyAndFree",
                   [](DrawWalk& w, Tree& t) {
                       Object::Destroy(t.b);
                       // Runs the frame that frees the object, so the next draw shows that the
                       // cached list does not reach for b or b1 any more. The case before it draws
                       // while the destruction is still pending.
                       w.harness.RunFrame();
                   },
                   {"a", "c"}},
        ChangeCase{"AddAChildAndAGraphic",
                   [](DrawWalk& w, Tree& t) {
                       w.Item("a1", t.a->transform());
                       // A second graphic on the same object, drawn after the first: c, then c2.
                       t.c->AddComponent<Image>()->SetSprite(
                           AssetCatalogue::MakeShape("c2", Color::White(), 10, 10));
                   },
                   {"a", "a1", "b", "b1", "c", "c2"}},
        ChangeCase{"GroupAlphaToZeroHidesItsSubtree",
                   [](DrawWalk&, Tree& t) { t.b->AddComponent<CanvasGroup>()->alpha = 0; },
                   {"a", "c"}}));

// A plain image is drawn again from what it drew last while nothing it reads changed; each
// change below must reach the next frame as a fresh draw would show it.
struct RedrawCase {
    const char* name;
    std::function<void(DrawWalk&, GameObject* panel, Image* image)> change;
};

std::ostream& operator<<(std::ostream& os, const RedrawCase& c) {
    return os << c.name;
}

class ImageRedraw : public ::testing::TestWithParam<RedrawCase>, public DrawWalk {
  protected:
    // What one draw shows: sprite, place and colour. Inside this class the name hides DrawWalk's
    // function of the same name; the cases call that one through their DrawWalk reference.
    struct Drawn {
        std::string sprite;
        Rect bounds;
        Color color;
        // Exact float comparison is intended: a reused draw has to match a fresh one to the bit,
        // not roughly.
        bool operator==(const Drawn& o) const {
            return sprite == o.sprite && bounds.x == o.bounds.x && bounds.y == o.bounds.y &&
                   bounds.width == o.bounds.width && bounds.height == o.bounds.height &&
                   color == o.color;
        }
    };
    std::vector<Drawn> Frame() {
        Presentation::RenderFrame(*recorder);
        std::vector<Drawn> out;
        // Keeps each record of any kind, unlike the name list of the base class.
        for (const auto& r : recorder->records()) out.push_back({r.sprite, r.bounds, r.color});
        return out;
    }
};

TEST_P(ImageRedraw, NextFrameShowsTheChange) {
    GameObject* panel = Element("Panel", {0, 0}, {200, 200}, nullptr, false);
    panel->AddComponent<CanvasGroup>();
    GameObject* go = Element("Image", {10, 20}, {40, 30}, panel->transform());
    auto* image = go->GetComponent<Image>();
    image->SetSprite(AssetCatalogue::MakeShape("plain", Color::White(), 40, 30));
    const auto before = Frame();
    // An unchanged second frame must match, which shows the reuse itself alters nothing.
    ASSERT_EQ(Frame(), before);
    GetParam().change(*this, panel, image);
    const auto after = Frame();
    EXPECT_NE(after, before);
    // A structure change makes every draw afresh.
    Object::Destroy(GameObject::Create("bump"));
    EXPECT_EQ(Frame(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageRedraw,
    ::testing::Values(
        RedrawCase{"Colour", [](DrawWalk&, GameObject*, Image* i) { i->SetColor(Color::Red()); }},
        RedrawCase{"Sprite",
                   [](DrawWalk&, GameObject*, Image* i) {
                       i->SetSprite(AssetCatalogue::MakeShape("other", Color::White(), 40, 30));
                   }},
        RedrawCase{"FillAmount",
                   [](DrawWalk&, GameObject*, Image* i) {
                       i->type = Image::Type::Filled;
                       i->SetFillAmount(0.5f);
                   }},
        RedrawCase{"FillSettingOnly",
                   [](DrawWalk& w, GameObject*, Image* i) {
                       i->type = Image::Type::Filled;
                       i->SetFillAmount(0.5f);
                       w.Drawn();
                       i->fillOrigin = 1;
                   }},
        RedrawCase{"PreserveAspect",
                   [](DrawWalk&, GameObject*, Image* i) {
                       // A square sprite does not match the 40 x 30 rect, so keeping its aspect
                       // has something to change.
                       i->SetSprite(AssetCatalogue::MakeShape("square", Color::White(), 10, 10));
                       i->preserveAspect = true;
                   }},
        RedrawCase{"ParentMoved",
                   [](DrawWalk&, GameObject* p, Image*) {
                       // The image itself is untouched here and in the next case, so reuse has to
                       // take its ancestors' placement into account.
                       p->transform()->SetLocalPosition({30, 0, 0});
                   }},
        RedrawCase{"ParentScaled",
                   [](DrawWalk&, GameObject* p, Image*) {
                       p->transform()->SetLocalScale({2, 2, 1});
                   }},
        RedrawCase{"OwnSize",
                   [](DrawWalk&, GameObject*, Image* i) {
                       i->rectTransform()->SetSizeDelta({80, 30});
                   }},
        RedrawCase{"OwnPivot",
                   [](DrawWalk&, GameObject*, Image* i) {
                       i->rectTransform()->SetPivot({0, 0});
                   }},
        RedrawCase{"GroupAlpha", [](DrawWalk&, GameObject* p,
                                    Image*) { p->GetComponent<CanvasGroup>()->alpha = 0.5f; }},
        RedrawCase{"CameraMoved", [](DrawWalk& w, GameObject*, Image*) {
                       // Nothing on the canvas changes; only the camera through which it is drawn
                       // moves.
                       w.camera->transform()->SetPosition({1, 0, -10});
                   }}));

TEST_F(DrawWalkFrames, GroupAlphaChangesReachTheNextFrameWithoutAStructureChange) {
    GameObject* panel = Item("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    Item("child", panel->transform());
    // Draws a frame and returns the alpha of each record, in draw order.
    auto alphas = [&] {
        Drawn();
        std::vector<float> out;
        for (const auto& r : recorder->records()) out.push_back(r.color.a);
        return out;
    };
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1}));
    // The group covers the panel's own image as well as the child's, so both go from 1 to 0.5. It
    // is a plain field write, with no change to the tree to make the cached walk stale.
    group->alpha = 0.5f;
    EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 0.5f}));
    group->alpha = 0;
    // At zero the images are left out altogether, not drawn with zero alpha.
    EXPECT_TRUE(alphas().empty());
}

TEST_F(DrawWalkFrames, CanvasesFollowASortingOrderChange) {
    Item("under-first");
    GameObject* other = GameObject::Create("Other");
    // A second canvas of its own, not a child of the fixture's, sharing the same camera. With
    // sorting orders left alone it draws after the first.
    other->AddComponent<RectTransform>();
    auto* second = other->AddComponent<Canvas>();
    second->worldCamera = camera;
    Item("under-second", other->transform());
    EXPECT_EQ(Drawn(), (Names{"under-first", "under-second"}));
    // Only a field changes, so the order of the canvases cannot be taken from the earlier frame.
    second->sortingOrder = -1;
    EXPECT_EQ(Drawn(), (Names{"under-second", "under-first"}));
}

// A draw hook changes the tree in the middle of the walk: the rest of this frame sees what a
// walk over the tree would (nodes not yet visited are looked at as they are now, child lists
// already copied stay as copied), and the next frame draws the changed tree.
struct DuringCase {
    const char* name;
    std::function<void(DrawWalk&, Tree&)> hookOnB;  // runs right after b draws
    Names thisFrame;
    Names nextFrame;
    // Needed when the hook undoes a state, such as switching on an object that must be off when
    // the frame begins. Left null, it is skipped.
    std::function<void(Tree&)> before = nullptr;  // optional, before that frame
};

std::ostream& operator<<(std::ostream& os, const DuringCase& c) {
    return os << c.name;
}

class ChangeDuringTheWalk : public ::testing::TestWithParam<DuringCase>, public DrawWalk {};

TEST_P(ChangeDuringTheWalk, RestOfTheFrameAndTheNextOneSeeTheChange) {
    Tree t;
    t.a = Item("a");
    t.b = Item("b");
    t.b1 = Item("b1", t.b->transform());
    t.c = Item("c");
    // Caches the walk first, so unless a case changes something beforehand, the change lands in
    // the middle of a replay.
    ASSERT_EQ(Drawn(), (Names{"a", "b", "b1", "c"}));
    if (GetParam().before) GetParam().before(t);
    // The hook runs inside the next draw and is then gone, so the frame after it shows the changed
    // tree undisturbed. The captured tree outlives both frames.
    Hook(t.b)->hook = [this, &t] { GetParam().hookOnB(*this, t); };
    EXPECT_EQ(Drawn(), GetParam().thisFrame);
    EXPECT_EQ(Drawn(), GetParam().nextFrame);
}

// The canvas's child list is copied before b draws, but b's own child list only after its
// graphics. So a child added to b (b2) or to c (c1) still appears in this frame, while one added
// to a, already passed, waits for the next. When c moves under a it keeps its old turn for this
// frame, because the copied list holds it; when b1 moves under c it is drawn there, once.
// Destroying b in its own hook leaves b in this frame's list but drops b1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDuringTheWalk,
    ::testing::Values(
        DuringCase{"DestroyALaterSibling",
                   [](DrawWalk&, Tree& t) { Object::Destroy(t.c); },
                   {"a", "b", "b1"},
                   {"a", "b", "b1"}},
        DuringCase{"DestroyItsOwnChild",
                   [](DrawWalk&, Tree& t) { Object::Destroy(t.b1); },
                   {"a", "b", "c"},
                   {"a", "b", "c"}},
        DuringCase{"DestroyAnEarlierSibling",
                   [](DrawWalk&, Tree& t) { Object::Destroy(t.a); },
                   {"a", "b", "b1", "c"},
                   {"b", "b1", "c"}},
        DuringCase{"DestroyItself",
                   [](DrawWalk&, Tree& t) { Object::Destroy(t.b); },
                   {"a", "b", "c"},
                   {"a", "c"}},
        DuringCase{"DeactivateALaterSibling",
                   [](DrawWalk&, Tree& t) { t.c->SetActive(false); },
                   {"a", "b", "b1"},
                   {"a", "b", "b1"}},
        DuringCase{"DeactivateItsOwnChild",
                   [](DrawWalk&, Tree& t) { t.b1->SetActive(false); },
                   {"a", "b", "c"},
                   {"a", "b", "c"}},
        DuringCase{"ActivateAnInactiveLaterSibling",
                   [](DrawWalk&, Tree& t) { t.c->SetActive(true); },
                   {"a", "b", "b1", "c"},
                   {"a", "b", "b1", "c"},
                   [](Tree& t) { t.c->SetActive(false); }},
        DuringCase{"AddAChildToItself",
                   [](DrawWalk& w, Tree& t) { w.Item("b2", t.b->transform()); },
                   {"a", "b", "b1", "b2", "c"},
                   {"a", "b", "b1", "b2", "c"}},
        DuringCase{"AddAChildToALaterSibling",
                   [](DrawWalk& w, Tree& t) { w.Item("c1", t.c->transform()); },
                   {"a", "b", "b1", "c", "c1"},
                   {"a", "b", "b1", "c", "c1"}},
        DuringCase{"AddAChildToAnEarlierSibling",
                   [](DrawWalk& w, Tree& t) { w.Item("a1", t.a->transform()); },
                   {"a", "b", "b1", "c"},
                   {"a", "a1", "b", "b1", "c"}},
        DuringCase{"AddAGraphicToItself",
                   [](DrawWalk&, Tree& t) {
                       // b's graphics were already copied when the hook ran, so the added one is
                       // first drawn in the next frame, between b and b1.
                       t.b->AddComponent<Image>()->SetSprite(
                           AssetCatalogue::MakeShape("b+", Color::White(), 10, 10));
                   },
                   {"a", "b", "b1", "c"},
                   {"a", "b", "b+", "b1", "c"}},
        DuringCase{"ReparentALaterSiblingUnderAnEarlierOne",
                   [](DrawWalk&, Tree& t) { t.c->transform()->SetParent(t.a->transform()); },
                   {"a", "b", "b1", "c"},
                   {"a", "c", "b", "b1"}},
        DuringCase{"MoveItsChildToTheEnd",
                   [](DrawWalk&, Tree& t) { t.b1->transform()->SetParent(t.c->transform()); },
                   {"a", "b", "c", "b1"},
                   {"a", "b", "c", "b1"}}));

// Drawing is re-entrant: a whole frame goes to a second renderer while the outer walk stands at b.
// The inner frame must show the complete tree, not the part still to be visited, and must not
// spoil the cached walk for the frame that follows.
TEST_F(DrawWalkFrames, AHookThatDrawsAFrameInsideTheWalkDrawsTheSameTree) {
    Item("a");
    GameObject* b = Item("b");
    Item("c");
    auto inner = std::make_shared<NullRenderer>();
    inner->recording = true;
    // The hook is cleared before it runs, so when the inner frame draws b again it does not start
    // yet another frame.
    Hook(b)->hook = [&] { Presentation::RenderFrame(*inner); };
    Drawn();
    std::vector<std::string> nested;
    for (const auto& r : inner->records()) nested.push_back(r.sprite);
    EXPECT_EQ(nested, (Names{"a", "b", "c"}));
    EXPECT_EQ(Drawn(), (Names{"a", "b", "c"}));
}

}  // namespace
}  // namespace engine::test
