/*
 * Tests how rectangles get their size and place from anchors, layout groups and content fitting,
 * and which groups are laid out again after a change. The tests build small object trees on the
 * fixture's canvas, run a layout pass directly or through harness frames, and then compare edges
 * in the parent's space. Expected positions are written as sums that follow the children in order,
 * starting from the parent's edge. Two further tests drive the typewriter and the toggle tween
 * with fixed frame times.
 */
#include "engine/LayoutGroup.h"

#include <gtest/gtest.h>

#include <utility>

#include "UiFixture.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Font.h"
#include "engine/LayoutElement.h"
#include "engine/Presentation.h"
#include "engine/Text.h"
#include "engine/ToggleTween.h"
#include "engine/Typewriter.h"

namespace engine::test {
namespace {

class Layout : public ::testing::Test, public UiFixture {
  protected:
    // The expected text widths hold for the fixed font only: 5 units per character at font size
    // 10. The destructor drops it again for later tests.
    Layout() { FontLibrary::UseFixedFont(); }
    ~Layout() override { FontLibrary::SetDefault(nullptr); }
    // Left edge of a child in its parent's space.
    static float Left(GameObject* go) {
        auto* rt = go->GetComponent<RectTransform>();
        // The local position is that of the pivot and the rectangle is measured from the pivot, so
        // their sum is the edge. A child 100 wide with a centred pivot at x -195 has its left edge
        // at -245.
        return go->transform()->localPosition().x + rt->rect().xMin();
    }
    static float Top(GameObject* go) {
        auto* rt = go->GetComponent<RectTransform>();
        // Y grows upwards, so the top edge is yMax.
        return go->transform()->localPosition().y + rt->rect().yMax();
    }
};

TEST_F(Layout, RectTransformAnchorsPivotAndCorners) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expectedRect;
        Vector2 expectedLocal;  // local position in the parent (400 x 200, pivot at centre)
    };
    // The second row stretches over the 400 x 200 parent: 400 - 20 by 200 - 10 gives 380 x 190,
    // centred. The third hangs from the top left corner at (-200, 100), and the offset (5, -5)
    // puts its pivot at (-195, 95). The fourth has its pivot on the bottom right corner (200,
    // -100), so its rectangle reaches from -40 to 0 in x.
    const Case cases[] = {
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
        {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {60, 30}, {0, -30, 60, 30}, {-195, 95}},
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 40}, {-40, 0, 40, 40}, {200, -100}},
    };
    GameObject* parent = Element("Parent", {0, 0}, {400, 200});
    for (const auto& c : cases) {
        GameObject* go = Element("Child", {0, 0}, {0, 0}, parent->transform());
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.size);
        rt->SetAnchoredPosition(c.pos);
        EXPECT_EQ(rt->rect(), c.expectedRect);
        EXPECT_EQ(Vector2(go->transform()->localPosition()), c.expectedLocal);
        EXPECT_EQ(rt->anchoredPosition(), c.pos);
    }
    // World corners and back to the screen: one canvas unit is one pixel here.
    auto* prt = parent->GetComponent<RectTransform>();
    Vector3 corners[4];
    prt->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. The parent is centred at (400, 300)
    // on the screen, so plus and minus (200, 100) gives (200, 200) and (600, 400).
    const Vector2 bl = canvas->WorldToScreen(corners[0]), tr = canvas->WorldToScreen(corners[2]);
    EXPECT_NEAR(bl.x, 200, 1e-3);
    EXPECT_NEAR(bl.y, 200, 1e-3);
    EXPECT_NEAR(tr.x, 600, 1e-3);
    EXPECT_NEAR(tr.y, 400, 1e-3);
    // The depth of the corner itself is passed in, so the way back ends at the same world point.
    const Vector3 w = canvas->ScreenToWorld({600, 400}, corners[2].z);
    EXPECT_NEAR(w.x, corners[2].x, 1e-4);
    EXPECT_NEAR(w.y, corners[2].y, 1e-4);
}

TEST_F(Layout, ParentResizeKeepsAnchoredPositionAndRaisesTheResizeHook) {
    struct Probe : Text {
        int resized = 0;
        void OnRectTransformDimensionsChange() override {
            // Calls the base first so that the label keeps its own handling of the resize; the
            // probe only adds a count.
            Text::OnRectTransformDimensionsChange();
            ++resized;
        }
    };
    GameObject* parent = Element("Parent", {0, 0}, {400, 200});
    GameObject* child = Element("Child", {0, 0}, {0, 0}, parent->transform(), false);
    auto* probe = child->AddComponent<Probe>();
    auto* rt = child->GetComponent<RectTransform>();
    rt->SetAnchors({1, 0}, {1, 1});  // right edge, full height
    rt->SetSizeDelta({50, 0});
    rt->SetAnchoredPosition({-10, 0});
    Presentation::LayoutPass();
    // Building the child may already have raised the hook, so the test compares with this count
    // and not with zero.
    const int before = probe->resized;
    parent->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
    Presentation::LayoutPass();
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-10, 0}));
    // The anchor sits on the parent's right edge, which moves from 200 to 300 from the centre,
    // while the offset of -10 stays. A size delta of 0 over the full height gives the parent's new
    // height of 300.
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 300 - 10);
    EXPECT_FLOAT_EQ(rt->rect().height, 300);
    EXPECT_GT(probe->resized, before);
}

TEST_F(Layout, SizesFollowARectangleAddedAboveChildrenAndAChildlessResize) {
    // Created without a RectTransform, so the stretched child has nothing to stretch over and its
    // size is the bare size delta.
    GameObject* holder = GameObject::Create("Holder", canvas->transform());
    GameObject* child = Element("Child", {0, 0}, {-20, -10}, holder->transform());
    auto* rt = child->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(rt->size(), (Vector2{-20, -10})) << "no parent rectangle yet";
    // The child's size was read before this line, so an earlier result must not survive the new
    // parent rectangle: 100 - 20 = 80 and 100 - 10 = 90. No layout pass runs in this test, so
    // size() has to be current by itself.
    holder->AddComponent<RectTransform>();  // 100 x 100
    EXPECT_EQ(rt->size(), (Vector2{80, 90})) << "the new parent rectangle is read";

    GameObject* leaf = Element("Leaf", {0, 0}, {300, 100});
    auto* leafRt = leaf->GetComponent<RectTransform>();
    // Reading the size before each change is what gives the test its point: a remembered size must
    // give way, first on an object without children and then on a stretched child below it.
    EXPECT_EQ(leafRt->size(), (Vector2{300, 100}));
    leafRt->SetSizeDelta({250, 80});
    EXPECT_EQ(leafRt->size(), (Vector2{250, 80}));
    GameObject* inner = Element("Inner", {0, 0}, {0, 0}, leaf->transform());
    auto* innerRt = inner->GetComponent<RectTransform>();
    innerRt->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(innerRt->size(), (Vector2{250, 80}));
    leafRt->SetSizeDelta({200, 60});
    EXPECT_EQ(innerRt->size(), (Vector2{200, 60})) << "a parent resize reaches the child";
}

TEST_F(Layout, GroupsPlaceActiveChildrenInSiblingOrder) {
    GameObject* row = Element("Row", {0, 0}, {500, 100}, nullptr, false);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    // The 5 is the left padding and the 10 the top padding, as the edges checked below show.
    h->padding = {5, 0, 10, 0};
    h->spacing = 10;
    // Without forced expansion the children stay packed from the left, so positions follow from
    // sizes, padding and spacing alone.
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    GameObject* a = Element("A", {0, 0}, {100, 40}, row->transform());
    GameObject* b = Element("B", {0, 0}, {100, 40}, row->transform());
    GameObject* c = Element("C", {0, 0}, {50, 40}, row->transform());
    b->SetActive(false);
    Presentation::LayoutPass();
    // The row is 500 wide around its centre, so its left edge is at -250.
    EXPECT_FLOAT_EQ(Left(a), -250 + 5);
    EXPECT_FLOAT_EQ(Left(c), -250 + 5 + 100 + 10);  // B skipped
    EXPECT_FLOAT_EQ(Top(a), 50 - 10);
    // Reactivating and reordering take effect on a forced rebuild.
    b->SetActive(true);
    c->transform()->SetAsFirstSibling();
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(Left(c), -245);
    EXPECT_FLOAT_EQ(Left(a), -245 + 50 + 10);
    EXPECT_FLOAT_EQ(Left(b), -245 + 50 + 10 + 100 + 10);
    // Child scale counts when asked for.
    h->childScaleWidth = true;
    // C is 50 wide and counts as 100 at scale 2, so A starts at -245 + 100 + 10 = -135.
    c->transform()->SetLocalScale({2, 2, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(Left(a), -245 + 100 + 10);
    // Ignored by layout: left where it was.
    auto* le = a->AddComponent<LayoutElement>();
    le->ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetComponent<RectTransform>());
    // With A left out, B follows C directly and lands at -135, the place where A still stands.
    EXPECT_FLOAT_EQ(Left(b), -245 + 100 + 10);

    GameObject* column = Element("Column", {0, 0}, {200, 400}, nullptr, false);
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->spacing = 5;
    v->childForceExpandHeight = false;
    // Forced expansion is switched off for the height only, so the controlled width grows to the
    // column's 200.
    v->childControlWidth = true;
    GameObject* r1 = Element("R1", {0, 0}, {10, 30}, column->transform());
    GameObject* r2 = Element("R2", {0, 0}, {10, 30}, column->transform());
    GameObject* r3 = Element("R3", {0, 0}, {10, 30}, column->transform());
    r2->SetActive(false);
    Presentation::LayoutPass();
    EXPECT_FLOAT_EQ(Top(r1), 200);
    // R2 is inactive and takes neither its height nor a spacing: 200 - 30 - 5 = 165.
    EXPECT_FLOAT_EQ(Top(r3), 200 - 30 - 5);
    EXPECT_FLOAT_EQ(r1->GetComponent<RectTransform>()->rect().width, 200);  // controlled, expanded
}

TEST_F(Layout, ContentSizeFitterSizesToTheLabel) {
    GameObject* go = Element("Label", {0, 0}, {10, 10}, nullptr, false);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText("abcd");  // 4 x 5 wide, 10 high with the fixed font
    auto* fit = go->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Presentation::LayoutPass();
    EXPECT_FLOAT_EQ(go->GetComponent<RectTransform>()->rect().width, 20);
    EXPECT_FLOAT_EQ(go->GetComponent<RectTransform>()->rect().height, 10);
    // The fitter has to follow a later text as well: 8 characters x 5 = 40.
    text->SetText("abcdefgh");
    Presentation::LayoutPass();
    EXPECT_FLOAT_EQ(go->GetComponent<RectTransform>()->rect().width, 40);
}

// A layout group that counts the passes that place its children.
template <class Group>
struct Counted : Group {
    int passes = 0;
    // Hands on to the real group after counting, so the children are placed as usual.
    void SetLayout() override {
        ++passes;
        Group::SetLayout();
    }
};

template <class Group>
Counted<Group>* AddCounted(GameObject* go) {
    auto* g = go->AddComponent<Counted<Group>>();
    // Keeps children packed, so a wider label pushes the next child by exactly the added width.
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    return g;
}

TEST_F(Layout, ATextChangeLaysOutItsLayoutParentsAndNothingElse) {
    // The label sits in row A inside the column. Row B with its inner group is a sibling branch,
    // and the side group stands apart, so a text change should reach only row A and the column.
    GameObject* column = Element("Column", {0, 0}, {400, 400}, nullptr, false);
    auto* columnGroup = AddCounted<VerticalLayoutGroup>(column);
    GameObject* rowA = Element("RowA", {0, 0}, {400, 50}, column->transform(), false);
    auto* rowAGroup = AddCounted<HorizontalLayoutGroup>(rowA);
    rowAGroup->childControlWidth = true;  // the label is as wide as its text
    GameObject* label = Element("Label", {0, 0}, {10, 10}, rowA->transform(), false);
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText("ab");
    GameObject* icon = Element("Icon", {0, 0}, {20, 20}, rowA->transform());
    GameObject* rowB = Element("RowB", {0, 0}, {400, 50}, column->transform(), false);
    auto* rowBGroup = AddCounted<HorizontalLayoutGroup>(rowB);
    GameObject* inner = Element("Inner", {0, 0}, {100, 40}, rowB->transform(), false);
    auto* innerGroup = AddCounted<HorizontalLayoutGroup>(inner);
    Element("InnerIcon", {0, 0}, {20, 20}, inner->transform());
    GameObject* side = Element("Side", {0, 0}, {100, 40}, nullptr, false);
    auto* sideGroup = AddCounted<HorizontalLayoutGroup>(side);
    Element("SideIcon", {0, 0}, {20, 20}, side->transform());
    // Holds pointers to the counters, so the loops can check them under a readable name and also
    // reset them.
    const std::pair<const char*, int*> counts[] = {
        {"column", &columnGroup->passes}, {"row A", &rowAGroup->passes},
        {"row B", &rowBGroup->passes},    {"inner", &innerGroup->passes},
        {"side", &sideGroup->passes},
    };
    harness.RunFrames(3);
    for (auto& [name, n] : counts) {
        EXPECT_GE(*n, 1) << name << " laid out at first";
        *n = 0;
    }
    const float iconLeft = Left(icon);
    // Idle frames must not lay out anything; otherwise the counts after the text change would say
    // nothing about its reach.
    harness.RunFrames(3);
    for (auto& [name, n] : counts) EXPECT_EQ(*n, 0) << name << " laid out with nothing changed";

    text->SetText("abcdef");  // 20 units wider with the fixed font
    harness.RunFrame();
    // Exactly one pass: the change must reach the row and the column, but not lay either out twice
    // in the same frame.
    EXPECT_EQ(rowAGroup->passes, 1);
    EXPECT_EQ(columnGroup->passes, 1);
    EXPECT_FLOAT_EQ(Left(icon), iconLeft + 20);
    harness.RunFrames(3);
    for (int* n : {&rowBGroup->passes, &innerGroup->passes, &sideGroup->passes})
        EXPECT_EQ(*n, 0) << "a group the label does not feed";
}

TEST_F(Layout, AReactivatedSubtreeIsLaidOutAgain) {
    // Deactivated on the row itself, then on its parent.
    for (const bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent deactivated" : "row deactivated");
        GameObject* panel = Element("Panel", {0, 0}, {500, 100}, nullptr, false);
        GameObject* row = Element("Row", {0, 0}, {500, 100}, panel->transform(), false);
        auto* h = row->AddComponent<Counted<HorizontalLayoutGroup>>();
        h->childForceExpandWidth = false;
        GameObject* a = Element("A", {0, 0}, {100, 40}, row->transform());
        GameObject* b = Element("B", {0, 0}, {100, 40}, row->transform());
        harness.RunFrames(2);
        // No padding or spacing here, so B starts right after A's 100 units.
        EXPECT_FLOAT_EQ(Left(b), -250 + 100);
        GameObject* off = viaParent ? panel : row;
        off->SetActive(false);
        // A grows and C is added while the subtree is off. Both changes have to be picked up when
        // it comes back, although no layout runs in between.
        a->GetComponent<RectTransform>()->SetSizeDelta({150, 40});
        GameObject* c = Element("C", {0, 0}, {50, 40}, row->transform());
        h->passes = 0;
        harness.RunFrames(2);
        EXPECT_EQ(h->passes, 0) << "no layout while inactive";
        off->SetActive(true);
        harness.RunFrame();
        // At least one pass is asked for, not exactly one. The positions below then show that it
        // used A's new width and included C.
        EXPECT_GE(h->passes, 1);
        EXPECT_FLOAT_EQ(Left(b), -250 + 150);
        EXPECT_FLOAT_EQ(Left(c), -250 + 150 + 100);
        // Removes the tree and runs a frame, so the second round starts without it.
        Object::Destroy(panel);
        harness.RunFrame();
    }
}

TEST_F(Layout, TypewriterTypesReportsAndCompletes) {
    GameObject* go = Element("Line", {0, 0}, {300, 40}, nullptr, false);
    auto* text = go->AddComponent<Text>();
    auto* tw = go->AddComponent<Typewriter>();
    int done = 0;
    tw->onTypingComplete.AddListener([&] { ++done; });
    // At 20 characters per second, a frame of 0.1 s shows 2 more, so two frames give 4.
    harness.SetFrameSeconds(0.1);
    tw->Type("سلام دنیا", 20);  // 9 code points at 20 per second
    EXPECT_TRUE(tw->isTyping());
    // The whole text is set at once; typing only raises the number of visible characters.
    EXPECT_EQ(text->text(), "سلام دنیا");
    harness.RunFrames(2);
    EXPECT_EQ(tw->visibleCharacters(), 4);
    EXPECT_EQ(text->maxVisibleCharacters(), 4);
    tw->Complete();
    EXPECT_FALSE(tw->isTyping());
    // -1 means no limit, so completing early shows the rest of the line.
    EXPECT_EQ(text->maxVisibleCharacters(), -1);
    EXPECT_EQ(done, 1);
    tw->Type("ab", 20);
    // Two characters at this rate need 0.1 s, so this line finishes by itself and must raise the
    // event just as Complete() did.
    harness.RunFrames(2);
    EXPECT_FALSE(tw->isTyping());
    EXPECT_EQ(done, 2);
    tw->Complete();  // already done: no second event
    EXPECT_EQ(done, 2);
}

TEST_F(Layout, ToggleTweenOpensWhenClosedAndClosesWhenOpen) {
    GameObject* popup = Element("Popup", {0, 0}, {300, 200});
    auto* tt = popup->AddComponent<ToggleTween>();
    // Each wait of 0.3 s below outlasts the 0.2 s tween, so the end state can be checked exactly.
    tt->openDuration = tt->closeDuration = 0.2f;
    int opened = 0, closed = 0;
    tt->onOpened.AddListener([&] { ++opened; });
    tt->onClosed.AddListener([&] { ++closed; });
    // The listeners are already attached, yet closed must be just 1 at the end of the test.
    // Neither this call nor MarkClosed() may therefore raise onClosed.
    tt->Snap(false);
    EXPECT_EQ(popup->transform()->localScale(), (Vector3{0, 0, 0}));
    tt->Toggle();
    // The state flips when the toggle starts, before any frame of the tween has run.
    EXPECT_TRUE(tt->isOpen());
    harness.RunFor(0.3);
    EXPECT_EQ(popup->transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(opened, 1);
    // Marked closed while it shows: the next toggle plays the opening again.
    tt->MarkClosed();
    tt->Toggle();
    harness.RunFor(0.3);
    EXPECT_EQ(opened, 2);
    tt->Toggle();
    harness.RunFor(0.3);
    EXPECT_EQ(popup->transform()->localScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace engine::test
