/*
 * Connects the notification router to the popup: Awake subscribes a handler under this popup's
 * address, and OnDestroy removes it by the same key. The handler posts to the main thread, where
 * NotificationReceived lets code 1 through to Present, which parses the JSON content, shows the
 * menu and fills the labels. NotifyQuestComplete enters at Present directly.
 */
#include "ui/NotificationPopup.h"

#include <nlohmann/json.hpp>

#include "core/NotificationManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace forest {

void NotificationPopup::Awake() {
    if (auto* button = dismissButton.TryGet()) button->onClick.AddListener([this] { Hide(); });
    auto* router = NotificationManager::Instance();
    if (!router) {
        engine::log().warn("NotificationPopup: no notification router in the scene");
        return;
    }
    const engine::Ref<NotificationPopup> self(this);
    router->OnNotification.Add(this, [self](const backend::Notification& e) {
        engine::MainThread::Post(self, [self, e] {
            if (auto* popup = self.TryGet()) popup->NotificationReceived(e);
        });
    });
}

void NotificationPopup::OnDestroy() {
    if (auto* router = NotificationManager::Instance()) router->OnNotification.RemoveAll(this);
}

void NotificationPopup::NotificationReceived(const backend::Notification& e) {
    if (e.code != 1) return;
    engine::log().info("New notification: {}, {}", e.code, e.content);
    Present(e);
}

void NotificationPopup::NotifyQuestComplete(const backend::Notification& e) {
    Present(e);
}

void NotificationPopup::Present(const backend::Notification& e) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
    // test below catches it along with arrays and bare numbers.
    const auto content = nlohmann::json::parse(e.content, nullptr, false);
    if (!content.is_object()) {
        engine::log().warn("NotificationPopup: content is not a JSON object, not shown");
        return;
    }
    Reward reward;
    // A missing or non-integer reward, such as 2.5, leaves 0 and the popup still opens.
    if (const auto r = content.find("reward"); r != content.end() && r->is_number_integer())
        reward.reward = r->get<int>();
    Show();
    if (auto* title = titleText.TryGet()) title->SetText(e.subject);
    if (auto* description = descriptionText.TryGet())
        description->SetText("Received reward: " + std::to_string(reward.reward));
}

}  // namespace forest
