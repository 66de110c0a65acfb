#pragma once
// The small reward popup of the lobby: a code-1 notification raised through the router's
// OnNotification shows it with the notification's subject and "Received reward: <n>". The event
// may be raised on any thread: the popup copies the notification and acts on the main thread,
// dropped if the popup is gone by then. Hidden until then.
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "ui/Menu.h"

namespace forest {

class NotificationPopup : public Menu {
  public:
    struct Reward {
        int reward = 0;
    };

    engine::Ref<engine::RtlText> titleText;
    engine::Ref<engine::RtlText> descriptionText;
    engine::Ref<engine::Button> dismissButton;

    void NotificationReceived(const backend::Notification& e);
    // As NotificationReceived without the code test.
    void NotifyQuestComplete(const backend::Notification& e);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Present(const backend::Notification& e);
};

}  // namespace forest
