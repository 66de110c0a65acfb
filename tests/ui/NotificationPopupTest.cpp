/*
 * Raises backend notifications on a NotificationManager and checks what the popup makes of them.
 * Each test builds a PopupWorld, which holds the harness, the router and a wired popup; a
 * notification goes from the router's event to the popup, which shows it when a frame runs. The
 * table test covers which codes and contents are accepted, and the other one covers dismissal, a
 * raise from another thread and a popup destroyed while a notification is pending.
 */
#include "ui/NotificationPopup.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/NotificationManager.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;

backend::Notification Note(int code, const std::string& content) {
    backend::Notification n;
    n.id = "n1";
    n.code = code;
    n.subject = "Quest done";
    n.content = content;
    return n;
}

// Members are initialised in declaration order, so the harness is up before the router object is
// created, and the router exists before the constructor body builds the popup.
struct PopupWorld {
    testkit::Harness h;
    NotificationManager* router =
        GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    NotificationPopup* popup = nullptr;
    engine::Button* dismiss = nullptr;

    PopupWorld() {
        GameObject* go = GameObject::Create("NotificationPopup");
        go->SetActive(false);  // fields first, then Awake
        popup = go->AddComponent<NotificationPopup>();
        popup->canvasGroup = go->AddComponent<engine::CanvasGroup>();
        popup->titleText = GameObject::Create("Title")->AddComponent<engine::RtlText>();
        popup->descriptionText = GameObject::Create("Text")->AddComponent<engine::RtlText>();
        dismiss = GameObject::Create("Dismiss")->AddComponent<engine::Button>();
        popup->dismissButton = dismiss;
        go->SetActive(true);
    }
};

TEST(NotificationPopupTest, ShowsOnlyARewardNotification) {
    struct {
        const char* what;
        int code;
        std::string content;
        bool shown;
        const char* description;
    } const cases[] = {
        {"a reward", 1, R"({"reward":50})", true, "Received reward: 50"},
        {"no reward member reads 0", 1, "{}", true, "Received reward: 0"},
        {"a text reward reads 0", 1, R"({"reward":"50"})", true, "Received reward: 0"},
        {"another code", 2, R"({"reward":50})", false, ""},
        {"a friend request", -2, "{}", false, ""},
        {"unparsable content", 1, "not json", false, ""},
        {"content not an object", 1, "[50]", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row, so the empty labels expected of a refused notification cannot
        // be texts left by the row before.
        PopupWorld w;
        w.router->OnNotification.Raise(Note(c.code, c.content));
        w.h.RunFrame();
        EXPECT_EQ(w.popup->IsShown(), c.shown);
        EXPECT_EQ(w.popup->descriptionText->text(), c.description);
        EXPECT_EQ(w.popup->titleText->text(), c.shown ? "Quest done" : "");
    }
}

TEST(NotificationPopupTest, DismissHidesAndAnotherThreadOrAGonePopupIsSafe) {
    PopupWorld w;
    // Raised on another thread: shown on the main thread's next frame.
    std::thread([&] { w.router->OnNotification.Raise(Note(1, R"({"reward":7})")); }).join();
    EXPECT_FALSE(w.popup->IsShown());
    w.h.RunFrame();
    EXPECT_TRUE(w.popup->IsShown());
    // The click takes effect at once, with no frame in between, unlike showing.
    w.dismiss->onClick.Invoke();
    EXPECT_FALSE(w.popup->IsShown());

    // Raised, then the popup goes before the frame runs: nothing happens.
    w.router->OnNotification.Raise(Note(1, R"({"reward":9})"));
    // The popup pointer must not be read after this; the rest of the test uses only the router and
    // the harness.
    engine::Object::Destroy(w.popup->gameObject());
    w.h.RunFrame();
    // And once gone, it no longer listens.
    w.router->OnNotification.Raise(Note(1, R"({"reward":9})"));
    w.h.RunFrame();
    // There is no state left to compare: the test passes by getting this far without a crash.
    SUCCEED();
}

}  // namespace
}  // namespace forest
