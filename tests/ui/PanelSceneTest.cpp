// The boot scene's panels: the ten-page panel behind the back key, the panel stack with its
// connecting panel, the developer address panel only under its setting, and the six shop strips
// with their drag bindings.
#include "app/scenes/PanelScene.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/LoginScene.h"
#include "backend/Client.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/ScrollRect.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"
#include "ui/LoadingMenu.h"
#include "ui/MenuManager.h"
#include "ui/MenuManagerNakma.h"
#include "ui/MenuManagerUI.h"
#include "ui/ServerIpMenu.h"
#include "ui/SnapCarousel.h"

namespace forest {
namespace {

// Builds the login scene under chosen settings. The settings are process-wide, so the copy in
// saved is taken before the constructor body changes them, and the destructor puts it back for the
// tests that follow.
struct SceneWorld {
    testkit::Harness h;
    engine::Settings saved = engine::Settings::Current();
    LoginSceneObjects o;

    explicit SceneWorld(int developer) {
        engine::Settings s = saved;
        s.Set(backend::ClientOptions::kHostSetting, "127.0.0.1");
        s.Set(ServerIpMenu::kDeveloperPanelsSetting, developer);
        // Settings and screen size must both be in place before BuildLoginScene, because the
        // developer setting decides which objects the scene gets.
        engine::Settings::SetCurrent(s);
        engine::Application::SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
        o = BuildLoginScene();
        h.RunFrame();
    }
    // The destructor body runs before the members are destroyed, so the old settings are back
    // before the harness goes.
    ~SceneWorld() { engine::Settings::SetCurrent(saved); }
};

TEST(PanelScene, PagesStackAndStrips) {
    SceneWorld w(0);
    const PanelSceneObjects& p = w.o.panels;
    ASSERT_NE(p.pages, nullptr);
    EXPECT_EQ(p.pages->cg.size(), static_cast<std::size_t>(kPagedPanelPages));
    EXPECT_EQ(p.pages->currentPageIndex, 0);

    ASSERT_NE(p.stack, nullptr);
    // The scene's stack must be the one that Instance() hands out, as other code reaches the stack
    // that way; the same holds for the loading panel below.
    EXPECT_EQ(MenuManagerNakma::Instance(), p.stack);
    EXPECT_TRUE(p.stack->menuStack.empty());
    ASSERT_NE(p.loading, nullptr);
    EXPECT_EQ(LoadingMenu::Instance(), p.loading);
    EXPECT_FALSE(p.loading->IsShown());
    EXPECT_EQ(p.loading->canvasGroup->alpha, 0);
    EXPECT_EQ(p.serverIp, nullptr) << "a developer panel";
    // Looked up by name as well: the null pointer alone would not show that the object was never
    // created.
    EXPECT_EQ(engine::GameObject::Find("ServerIpMenu"), nullptr);

    ASSERT_EQ(p.strips.size(), 6u);
    for (std::size_t i = 0; i < p.strips.size(); ++i) {
        SnapCarousel* strip = p.strips[i];
        SCOPED_TRACE(strip->gameObject()->transform()->parent()->gameObject()->name());
        // The strip's parent is made active first, so the strip is tested as it is when its page
        // is open.
        strip->gameObject()->transform()->parent()->gameObject()->SetActive(true);
        // Called by hand, so the card list and spacing checked below do not depend on a frame
        // having run.
        strip->SetChild();
        // The four item shops have strips of their own, empty until the load builds the cards;
        // the promotion and VIP strips hold the stand-in cards.
        if (i < 4) {
            EXPECT_TRUE(strip->_BttnItem.empty());
        } else {
            EXPECT_EQ(strip->bttnDistance, static_cast<int>(kStandInCardSpacing));
            EXPECT_EQ(strip->_BttnItem.size(), 5u);
        }
        auto* scroll = strip->GetComponent<engine::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->content.TryGet(), strip->ScrollPanel.TryGet());
        // Invoking the scroll's own events shows that they are bound to this strip: isRunning is
        // true only between the begin and the end of a drag.
        scroll->onBeginDrag.Invoke(engine::PointerEventData{});
        EXPECT_TRUE(strip->isRunning);
        scroll->onEndDrag.Invoke(engine::PointerEventData{});
        EXPECT_FALSE(strip->isRunning);
    }
}

TEST(PanelScene, DeveloperSettingAddsTheAddressPanelAndItsButton) {
    SceneWorld w(1);
    const PanelSceneObjects& p = w.o.panels;
    ASSERT_NE(p.serverIp, nullptr);
    ASSERT_NE(p.serverIpButton, nullptr);
    EXPECT_FALSE(p.serverIp->IsShown());
    p.serverIpButton->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(p.serverIp->IsShown()) << "not connected: it stays open";
    ASSERT_EQ(p.stack->menuStack.size(), 1u);
    // The panel is the top entry of the stack, so the button opens it through the stack and not by
    // a bare Show.
    EXPECT_EQ(p.stack->menuStack.back().menu.Get(), p.serverIp);
}

}  // namespace
}  // namespace forest
