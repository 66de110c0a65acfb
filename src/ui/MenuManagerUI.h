#pragma once
// A paged panel: one screen of pages of which one is visible at a time, switched with a
// fade-out, a fade-in that grows the page, an optional header highlight that slides to the tab
// of the page and optional per-tab highlights. Pages are never deactivated: a left page keeps
// alpha 0 and catches no input. Main thread only.
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/CanvasGroup.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace forest {

class MenuManagerUI : public engine::Behaviour {
  public:
    int currentPageIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> currentPage;
    std::vector<engine::Ref<engine::CanvasGroup>> cg;  // same indices as currentPage
    bool fadingOut = false, fadingIn = false;
    float fadeRate = 8;                          // alpha per second
    float growRate = 0.5;                        // scale per second, during the fade-in
    engine::Ref<engine::Animator> m_CanvasAnim;  // trigger "CloseMenu"
    bool headerButton = false;
    engine::Ref<engine::RectTransform> highLightRect;
    std::vector<engine::Ref<engine::RectTransform>> buttonRect;  // header tab of each page
    bool downButton = false;
    std::vector<engine::Ref<engine::GameObject>> highLightImage;  // entries may be empty
    std::vector<engine::Ref<engine::Text>> higlLighText;
    engine::Color offColor = engine::Color::White();
    engine::Color onColor = engine::Color::White();
    bool profil = false;  // page 1 hosts the profile editor

    // A switch while another runs first completes the running one at once; a switch to the
    // page being entered is ignored. An index outside the pages is logged and ignored.
    void newShopSubPanel(int newPanel);
    void OpenCloseMainMenu();

    // The page a running transition enters, or -1.
    int enteringPage() const { return enteringPage_; }

  protected:
    void Start() override;
    void FixedUpdate() override;
    // A switch cut short by deactivation would leave its fade flags set: it completes instead.
    void OnDisable() override;

  private:
    engine::Routine Transition(int newPanel);
    engine::Routine SlideHeader(engine::Ref<engine::RectTransform> target);
    void CompleteTransition();
    void MoveTabHighlight(int newPanel);
    engine::CanvasGroup* Group(int index) const;
    engine::GameObject* Page(int index) const;

    engine::Coroutine transition_;
    int enteringPage_ = -1;
};

}  // namespace forest
