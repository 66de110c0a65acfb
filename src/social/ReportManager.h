#pragma once
// The in-match player report: a reason page (four reasons), a note page and a sent page. A report
// goes as one direct message to the moderation account (setting `moderationUserId`) in the
// direct-message body; the sent page shows once the server has acknowledged it. A missing
// moderation account or a failed delivery shows the hub's error panel and keeps the note for
// another try; a joined channel is always left. One report at a time. Main thread only.
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

class ReportManager : public engine::Singleton<ReportManager> {
  public:
    engine::Ref<engine::GameObject> reportPanel;
    engine::Ref<engine::GameObject> reportSection;
    engine::Ref<engine::GameObject> reportText;
    engine::Ref<engine::GameObject> reportSend;
    engine::Ref<engine::InputField> input;
    std::string reportUsername;
    std::optional<std::string> section;

    void ShowReport(const std::string& username);
    // Reason buttons 1 to 4; any other number keeps the reason chosen last.
    void SelectReportSection(int i);
    // Starts the delivery and returns at once; the task is for callers that must wait.
    engine::Task<void> SendReport();

    // The message text the moderators read.
    std::string ReportMessage(const std::string& reporter) const;
    bool sending() const { return sending_; }

  private:
    // Not bound to the panel: the channel is left even when the panel goes meanwhile.
    static engine::Task<void> Deliver(engine::Ref<ReportManager> self, std::string moderator);

    bool sending_ = false;
};

}  // namespace forest
