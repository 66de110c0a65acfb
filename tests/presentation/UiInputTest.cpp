/*
 * Drives the UI layer through simulated input and checks what widgets, the Input queries and world
 * colliders make of it. A test builds elements on the fixture's canvas and attaches listeners that
 * bump counters or record values. It then taps, drags, types or touches through the driver, or
 * sets keys directly and runs frames by hand. Positions are offsets from the screen centre, so the
 * expected numbers follow from element sizes. Many tests are sequences: a count or scroll offset
 * carries over from one step to the next, so reordering steps changes the expected values.
 */
#include "engine/EventSystem.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace engine::test {
namespace {

// GoogleTest constructs a new object for each test, so the harness, camera, canvas and driver are
// rebuilt and no elements are shared through the fixture.
class UiInput : public ::testing::Test, public UiFixture {};

TEST_F(UiInput, ButtonClicksAndListenersChangeAtRunTime) {
    GameObject* go = Element("Button", {0, 0}, {200, 60});
    auto* button = go->AddComponent<Button>();
    int a = 0, b = 0;
    // The token identifies this one listener for removal later; the second listener must keep
    // counting after the first is gone.
    EventToken ta = button->onClick.AddListener([&] { ++a; });
    button->onClick.AddListener([&] { ++b; });
    driver.Tap(go);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    button->onClick.RemoveListener(ta);
    driver.Tap(go);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // A press that slides off the button before release is no click.
    driver.Press(Screen({0, 0}));
    // The button spans 100 px either side of the centre and 30 px above and below, so an offset of
    // (300, 200) is well outside it.
    driver.Release(Screen({300, 200}));
    EXPECT_EQ(b, 2);
    button->SetInteractable(false);
    driver.Tap(go);
    EXPECT_EQ(b, 2);
}

TEST_F(UiInput, TouchesReportPhasesAndTheFirstFingerActsAsThePointer) {
    GameObject* go = Element("Button", {0, 0}, {200, 60});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Each call lists all fingers now down, as id and screen position. Phases come from comparing
    // it with the previous list, so a finger missing from the new list has been lifted.
    driver.SetTouches({{1, Screen({0, 0})}, {2, {10, 10}}});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    driver.SetTouches({{1, Screen({5, 0})}, {2, {10, 10}}});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    driver.SetTouches({{2, {10, 10}}});
    // The lifted finger is still reported once, with phase Ended, and comes after the finger that
    // remains. That is why the count stays at 2 and finger 1 is now at index 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    driver.SetTouches({});
    // The first empty list reports finger 2 as ended; only the second one brings the count to 0.
    driver.SetTouches({});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads empty
    EXPECT_EQ(clicks, 0);  // the first finger moved to finger 2's spot before lifting
    // A new finger that presses and lifts on the button clicks it, which shows that the abandoned
    // press above left nothing stuck.
    driver.SetTouches({{7, Screen({0, 0})}});
    driver.SetTouches({});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, KeysReadHeldDownAndUpOnTheirFrames) {
    // A key change is read after the next frame has run. The down edge lasts for that frame alone,
    // while the held state stays until the release.
    Input::SetKey(KeyCode::Escape, true);
    harness.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    harness.RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    harness.RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // Pressed and released between two frames still reads as a press.
    Input::SetKey(KeyCode::Return, true);
    Input::SetKey(KeyCode::Return, false);
    harness.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(UiInput, SpriteSwapShowsThePressedSprite) {
    GameObject* go = Element("Button", {0, 0}, {200, 60});
    auto* image = go->GetComponent<Image>();
    auto normal = std::make_shared<Sprite>();
    normal->address = "normal";
    auto pressed = std::make_shared<Sprite>();
    pressed->address = "pressed";
    // The image needs its normal sprite before the press, since that is the one expected back on
    // release. Only the pressed sprite is set in the swap state.
    image->SetSprite(normal);
    auto* button = go->AddComponent<Button>();
    button->transition = Selectable::Transition::SpriteSwap;
    button->spriteState.pressedSprite = pressed;
    harness.RunFrame();
    driver.Press(Screen({0, 0}));
    EXPECT_EQ(image->sprite()->address, "pressed");
    driver.Release(Screen({0, 0}));
    EXPECT_EQ(image->sprite()->address, "normal");
}

// A button under a full-screen panel; the panel and its parent carry canvas groups.
TEST_F(UiInput, RaycastsThroughNestedCanvasGroups) {
    struct Case {
        const char* name;
        float innerAlpha;
        bool innerBlocks, outerBlocks, outerIgnoresParents;
        bool buttonClicked;
    };
    // The first case shows that alpha plays no part in blocking. The third shows that a parent
    // group which lets rays through overrides a child that blocks.
    const Case cases[] = {
        {"alpha 0 still blocks", 0.0f, true, true, false, false},
        {"inner lets through", 1.0f, false, true, false, true},
        {"outer lets everything through", 1.0f, true, false, false, true},
        {"invisible and letting through", 0.0f, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is created before the panel so that the panel lies on top of it; otherwise
        // the tap would hit the button in every case.
        GameObject* btn = Element("Button", {0, 0}, {200, 60});
        auto* button = btn->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        GameObject* outer = Element("Outer", {0, 0}, {800, 600}, nullptr, false);
        auto* og = outer->AddComponent<CanvasGroup>();
        og->blocksRaycasts = c.outerBlocks;
        GameObject* inner = Element("Inner", {0, 0}, {800, 600}, outer->transform());
        auto* ig = inner->AddComponent<CanvasGroup>();
        ig->alpha = c.innerAlpha;
        ig->blocksRaycasts = c.innerBlocks;
        driver.Tap(Screen({0, 0}));
        EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
        // All cases share one canvas, so the old elements must be gone before the next tap. A
        // leftover blocking panel or button could take it.
        Object::Destroy(btn);
        Object::Destroy(outer);
        harness.RunFrame();
    }
}

TEST_F(UiInput, CanvasGroupInteractableGatesWidgetsBelowIt) {
    GameObject* group = Element("Group", {0, 0}, {400, 300}, nullptr, false);
    auto* cg = group->AddComponent<CanvasGroup>();
    GameObject* btn = Element("Button", {0, 0}, {200, 60}, group->transform());
    auto* button = btn->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Only the group's flag changes. The button's own interactable flag is left alone, yet the
    // button must read as Disabled and then recover once the group allows it.
    cg->interactable = false;
    driver.Tap(btn);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    cg->interactable = true;
    driver.Tap(btn);
    EXPECT_EQ(clicks, 1);
}

// Counts the three mouse callbacks separately, so a test can tell a release anywhere from a
// release over the same collider.
class TapCounter : public Behaviour, public MouseHandler {
  public:
    int downs = 0, ups = 0, asButton = 0;
    void OnMouseDown() override { ++downs; }
    void OnMouseUp() override { ++ups; }
    void OnMouseUpAsButton() override { ++asButton; }
};

TEST_F(UiInput, WorldTapUnderUiPanelReachesTheCollider) {
    GameObject* world = GameObject::Create("Tile");
    world->transform()->SetPosition({1, 1, 0});  // screen (500, 400)
    auto* box = world->AddComponent<BoxCollider2D>();
    // At 100 px per world unit the box is 50 px wide, so it reaches 25 px either side of screen
    // (500, 400).
    box->size = {0.5f, 0.5f};
    auto* counter = world->AddComponent<TapCounter>();
    GameObject* panel = Element("Panel", {0, 0}, {800, 600});
    auto* panelButton = panel->AddComponent<Button>();
    int panelClicks = 0;
    panelButton->onClick.AddListener([&] { ++panelClicks; });

    driver.Tap(Screen({100, 100}));
    EXPECT_EQ(counter->downs, 1);  // the panel does not block world taps
    EXPECT_EQ(counter->asButton, 1);
    EXPECT_EQ(panelClicks, 1);

    // With the flag set, the same tap still clicks the panel but no longer reaches the collider
    // behind it.
    canvas->blocksWorldTaps = true;
    driver.Tap(Screen({100, 100}));
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(panelClicks, 2);

    // Off the collider: nothing; released off it: up but not as a button.
    canvas->blocksWorldTaps = false;
    driver.Tap(Screen({-100, -100}));
    EXPECT_EQ(counter->downs, 1);
    driver.Press(Screen({100, 100}));
    driver.Release(Screen({-100, -100}));
    EXPECT_EQ(counter->downs, 2);
    // The release goes to the collider that took the press, even though the pointer is now 200 px
    // away on both axes.
    EXPECT_EQ(counter->ups, 2);
    EXPECT_EQ(counter->asButton, 1);
}

TEST_F(UiInput, ScrollRectDragsClampsAndReportsBeginAndEnd) {
    GameObject* view = Element("View", {0, 0}, {400, 200});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    GameObject* content = Element("Content", {0, 0}, {1200, 200}, view->transform());
    auto* crt = content->GetComponent<RectTransform>();
    // With pivot and anchors at the left middle, anchoredPosition.x is the distance from the
    // view's left edge to the content's. It runs from 0 down to 400 - 1200 = -800.
    crt->SetPivot({0, 0.5f});
    crt->SetAnchors({0, 0.5f}, {0, 0.5f});
    crt->SetAnchoredPosition({0, 0});
    scroll->content = crt;
    GameObject* inner = Element("CardButton", {-500, 0}, {150, 150}, content->transform());
    auto* card = inner->AddComponent<Button>();
    int cardClicks = 0;
    card->onClick.AddListener([&] { ++cardClicks; });
    int begins = 0, ends = 0;
    scroll->onBeginDrag.AddListener([&](const PointerEventData&) { ++begins; });
    scroll->onEndDrag.AddListener([&](const PointerEventData&) { ++ends; });
    harness.RunFrame();

    // The drag moves 200 px left, and 200 of the 800 px scroll range gives a normalized position
    // of 0.25.
    driver.Drag(Screen({-100, 0}), Screen({-300, 0}), 10);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(cardClicks, 0);  // a drag that starts on a card is no click
    EXPECT_NEAR(crt->anchoredPosition().x, -200, 0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);

    // Starting from -200, a move of +350 would give 150, so the content must stop at 0.
    driver.Drag(Screen({0, 0}), Screen({350, 0}), 10);  // past the left limit
    EXPECT_NEAR(crt->anchoredPosition().x, 0, 0.5f);
    // Each drag covers 340 px and stays inside the 400 px view. Three add up to 1020, enough to
    // pass the 800 px range and test the clamp.
    driver.Drag(Screen({150, 0}), Screen({-190, 0}), 4);
    driver.Drag(Screen({150, 0}), Screen({-190, 0}), 4);
    driver.Drag(Screen({150, 0}), Screen({-190, 0}), 4);
    EXPECT_NEAR(crt->anchoredPosition().x, -800, 0.5f);  // right limit
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt->anchoredPosition().x, -400, 0.5f);
    // A tap without travel still clicks the card.
    scroll->SetHorizontalNormalizedPosition(0);
    // The scroll must be back at 0 first: there the card's centre is 100 px left of the screen
    // centre, inside the view. At 0.5 it would be 400 px further left and masked out.
    driver.Tap(inner);
    EXPECT_EQ(cardClicks, 1);
}

TEST_F(UiInput, InputFieldTypesFiltersAndEndsEditOnReturn) {
    GameObject* go = Element("Field", {0, 0}, {300, 50});
    auto* field = go->AddComponent<InputField>();
    GameObject* label = Element("Text", {0, 0}, {300, 50}, go->transform(), false);
    auto* text = label->AddComponent<Text>();
    // The label covers the whole field, so it must not catch the tap meant to focus it.
    text->raycastTarget = false;
    field->textComponent = text;
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    driver.TypeText("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    driver.Tap(go);
    EXPECT_TRUE(field->isFocused());
    // These three letters take six bytes in UTF-8, so a limit counted in bytes would leave no room
    // for the "bc" expected below.
    driver.TypeText("علی");
    driver.TypeText("bcdef");  // cut at five code points
    EXPECT_EQ(field->text(), "علیbc");
    driver.PressKey(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "علیb");
    EXPECT_EQ(text->text(), "علیb");
    EXPECT_TRUE(ends.empty());
    driver.PressKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "علیb");
    EXPECT_EQ(changes.back(), "علیb");
    driver.TypeText("x");  // no longer focused
    EXPECT_EQ(field->text(), "علیb");

    // Digits only, and a tap elsewhere also ends the edit.
    field->contentType = InputField::ContentType::IntegerNumber;
    // The old text holds four code points and the limit of five still applies, so without clearing
    // it only one digit would fit.
    field->SetText("");
    driver.Tap(go);
    driver.TypeText("1a2-3");
    EXPECT_EQ(field->text(), "123");
    // The field reaches 150 px sideways and 25 px up and down from the centre, so this point lies
    // outside it.
    driver.Tap(Screen({-350, -250}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "123");
}

TEST_F(UiInput, ToggleAndSliderFollowThePointer) {
    GameObject* tg = Element("Toggle", {-200, 0}, {60, 60});
    auto* toggle = tg->AddComponent<Toggle>();
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool v) { values.push_back(v); });
    driver.Tap(tg);
    driver.Tap(tg);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    // The silent setter must add no entry, so the list stays at the two values from the taps.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(values.size(), 2u);

    GameObject* sg = Element("Slider", {100, 0}, {200, 20});
    auto* slider = sg->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Starts outside the slider's 0 to 10 range, so the final check for 0 passes only if the
    // listener was called.
    float last = -1;
    slider->onValueChanged.AddListener([&](float v) { last = v; });
    // The slider is 200 px wide and centred at 100, so it spans offsets 0 to 200. A tap at 150 is
    // 0.75 of the way, or 7.5 out of 10.
    driver.Tap(Screen({100 + 50, 0}));    // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounded
    // The drag ends on the slider's left edge, which is the minimum value.
    driver.Drag(Screen({150, 0}), Screen({0, 0}), 5);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(last, 0);
}

}  // namespace
}  // namespace engine::test
