/*
 * Switches between pages by splitting the work between a coroutine and the physics step.
 * newShopSubPanel validates the request and starts Transition, which sets fadingOut or fadingIn
 * and waits; FixedUpdate reads those flags and moves alpha and scale of the page at
 * currentPageIndex until the wait is satisfied. CompleteTransition jumps to the end state when
 * another switch or a deactivation interrupts. enteringPage_ is -1 whenever no switch is pending.
 */
#include "ui/MenuManagerUI.h"

#include <algorithm>
#include <cstddef>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "ui/LoadingMenuFunction.h"
#include "ui/UiPorts.h"

namespace forest {

namespace {

constexpr int kProfilePage = 1;

// Eases with 3t² - 2t³, slow at both ends: from 0 to 1, t = 0.25 gives 0.156 and t = 0.5 gives
// 0.5. Clamping t keeps the result between the two ends.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Null for an index out of range as well as for an empty entry, so the per-tab lists may be
// shorter than the page list.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].TryGet();
}

// A page may carry a paged panel of its own, which is enabled on entering the page and disabled on
// leaving it.
void SetNestedEnabled(engine::GameObject* page, bool enabled) {
    if (!page) return;
    if (auto* nested = page->GetComponent<MenuManagerUI>()) nested->SetEnabled(enabled);
}

}  // namespace

engine::CanvasGroup* MenuManagerUI::Group(int index) const {
    return At(cg, index);
}
engine::GameObject* MenuManagerUI::Page(int index) const {
    return At(currentPage, index);
}

void MenuManagerUI::Start() {
    auto* loading = LoadingMenuFunction::instance.TryGet();
    if (!profil || !loading || !loading->newAcount) return;
    newShopSubPanel(kProfilePage);
    if (auto& show = UiPorts::Current().showUpdatePanel) {
        show(false);
    } else {
        engine::log().error("{}: no profile editor to prepare", name());
    }
    // Cleared once handled, so the profile page is opened for a new account a single time.
    loading->newAcount = false;
}

void MenuManagerUI::newShopSubPanel(int newPanel) {
    if (newPanel < 0 || static_cast<std::size_t>(newPanel) >= cg.size()) {
        engine::log().error("{}: no page {} among {}", name(), newPanel, cg.size());
        return;
    }
    if (newPanel == currentPageIndex) return;
    if (transition_.IsRunning()) {
        // During the fade-out currentPageIndex still names the page being left, so the page being
        // entered needs this test of its own.
        if (newPanel == enteringPage_) return;
        // Both routines would drive the same fade flags: end the running one first.
        CompleteTransition();
    }
    if (Group(currentPageIndex) && Group(newPanel)) {
        enteringPage_ = newPanel;
        transition_ = StartCoroutine(Transition(newPanel));
        // If the routine is not running after the start, no switch is pending; a leftover index
        // would make OnDisable complete one.
        if (!transition_.IsRunning()) enteringPage_ = -1;
    } else {
        engine::log().error("{}: page {} or {} has no canvas group", name(), currentPageIndex,
                            newPanel);
    }
    if (headerButton) StartCoroutine(SlideHeader(At(buttonRect, newPanel)));
    // Needs currentPageIndex to name the old page still. It does: Transition first sets that
    // page's alpha to 1, so it waits at least one frame before it changes the index.
    if (downButton) MoveTabHighlight(newPanel);
}

void MenuManagerUI::MoveTabHighlight(int newPanel) {
    if (auto* old = At(highLightImage, currentPageIndex)) {
        old->SetActive(false);
        if (auto* text = At(higlLighText, currentPageIndex)) text->SetColor(offColor);
    }
    if (auto* next = At(highLightImage, newPanel)) {
        next->SetActive(true);
        if (auto* text = At(higlLighText, newPanel)) text->SetColor(onColor);
    }
}

engine::Routine MenuManagerUI::Transition(int newPanel) {
    engine::CanvasGroup* left = Group(currentPageIndex);
    left->alpha = 1;
    left->blocksRaycasts = false;
    fadingOut = true;
    fadingIn = false;
    // The group is looked up again after each frame because the page may be destroyed meanwhile; a
    // missing group ends the wait instead of blocking the switch.
    while (Group(currentPageIndex) && Group(currentPageIndex)->alpha > 0)
        co_await engine::NextFrame();

    SetNestedEnabled(Page(currentPageIndex), false);
    fadingOut = false;
    fadingIn = true;
    // FixedUpdate applies both fades to currentPageIndex, so the index changes only after the
    // fade-out ends and before the new page's alpha is set to 0 for the fade-in.
    currentPageIndex = newPanel;
    SetNestedEnabled(Page(newPanel), true);
    engine::CanvasGroup* entered = Group(newPanel);
    if (entered) {
        entered->alpha = 0;
        entered->blocksRaycasts = true;
    }
    // Waits for both alpha and scale: at the default rates a page starting at scale 0.9 needs
    // about 0.2 s to grow, though its alpha is full after about 0.125 s.
    auto growing = [this, newPanel] {
        auto* group = Group(newPanel);
        auto* page = Page(newPanel);
        if (!group) return false;
        return group->alpha < 1 || (page && page->transform()->localScale().x < 1);
    };
    while (growing()) co_await engine::NextFrame();

    if (auto* group = Group(newPanel)) group->alpha = 1;
    // Removes the overshoot: scale has no upper limit in FixedUpdate, so a page already at 1 grows
    // to about 1.06 while its alpha fills.
    if (auto* page = Page(newPanel)) page->transform()->SetLocalScale(engine::Vector3::one());
    fadingIn = false;
    enteringPage_ = -1;
}

void MenuManagerUI::CompleteTransition() {
    // Read before the reset below; callers make sure a switch is pending, so this is a real page
    // index.
    const int target = enteringPage_;
    StopCoroutine(transition_);
    transition_ = {};
    enteringPage_ = -1;
    if (fadingOut) {
        // Still fading out: the switch itself has not happened yet.
        SetNestedEnabled(Page(currentPageIndex), false);
        SetNestedEnabled(Page(target), true);
    }
    // During the fade-in the index already equals the target and the old page is at alpha 0, so
    // this part is only for a switch cut off in its fade-out.
    if (currentPageIndex != target) {
        if (auto* left = Group(currentPageIndex)) {
            left->alpha = 0;
            left->blocksRaycasts = false;
        }
    }
    currentPageIndex = target;
    if (auto* group = Group(target)) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
    if (auto* page = Page(target)) page->transform()->SetLocalScale(engine::Vector3::one());
    fadingOut = false;
    fadingIn = false;
}

engine::Routine MenuManagerUI::SlideHeader(engine::Ref<engine::RectTransform> target) {
    if (!target) co_return;
    float t = 0;
    // Each pass moves from the highlight's present position, not from a fixed start, so it closes
    // in faster than the curve alone. The last pass has t above 1, which SmoothStep clamps, so the
    // highlight lands exactly on the tab.
    while (t <= 1) {
        t += static_cast<float>(engine::Time::deltaTime());
        auto* highlight = highLightRect.TryGet();
        auto* tab = target.TryGet();
        if (!highlight || !tab) co_return;
        highlight->SetAnchoredPosition(engine::Vector2::Lerp(
            highlight->anchoredPosition(), tab->anchoredPosition(), SmoothStep(0, 1, t)));
        co_await engine::NextFrame();
    }
}

void MenuManagerUI::FixedUpdate() {
    const auto step = static_cast<float>(engine::Time::fixedDeltaTime());
    if (fadingOut) {
        // Clamping at 0 lets the wait in Transition end. At rate 8 and a step of 0.02 s, alpha
        // drops by 0.16 and reaches 0 on the seventh step.
        if (auto* group = Group(currentPageIndex))
            group->alpha = std::max(0.0f, group->alpha - fadeRate * step);
    }
    if (fadingIn) {
        if (auto* group = Group(currentPageIndex))
            group->alpha = std::min(1.0f, group->alpha + fadeRate * step);
        if (auto* page = Page(currentPageIndex)) {
            const float grow = growRate * step;
            page->transform()->SetLocalScale(page->transform()->localScale() +
                                             engine::Vector3(grow, grow, grow));
        }
    }
}

void MenuManagerUI::OnDisable() {
    if (enteringPage_ != -1) CompleteTransition();
}

void MenuManagerUI::OpenCloseMainMenu() {
    if (auto* anim = m_CanvasAnim.TryGet()) anim->SetTrigger("CloseMenu");
}

}  // namespace forest
