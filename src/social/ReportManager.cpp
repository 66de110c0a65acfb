/*
 * Takes a player report from opening the panel to its delivery as a chat message. ShowReport
 * stores the reported name and opens the reason page, SelectReportSection stores the reason and
 * opens the note page, and SendReport hands over to the coroutine Deliver, which joins a channel,
 * writes the text built by ReportMessage and leaves again. `sending_` spans that whole run.
 */
#include "social/ReportManager.h"

#include <exception>
#include <memory>

#include "core/DirectMessageBody.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "ui/MenuManager.h"
#include "ui/PlayerText.h"

namespace forest {

namespace {

constexpr const char* kReasons[] = {"bad name", "bad text message", "bad voice message", "cheat"};
constexpr int kDirectMessage = 2;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

void ShowError() {
    if (auto* menu = MenuManager::Instance()) menu->ShowError();
}

}  // namespace

void ReportManager::ShowReport(const std::string& username) {
    reportUsername = PlayerText::Clean(username, PlayerText::kNameLimit);
    SetActive(reportPanel, true);
    SetActive(reportSection, true);
    SetActive(reportText, false);
    SetActive(reportSend, false);
    if (auto* field = input.TryGet()) field->SetText("");
}

void ReportManager::SelectReportSection(int i) {
    SetActive(reportSection, false);
    SetActive(reportText, true);
    // The buttons count from 1 and the array from 0: button 2 reads kReasons[1], "bad text
    // message".
    if (i >= 1 && i <= 4) section = kReasons[i - 1];
}

std::string ReportManager::ReportMessage(const std::string& reporter) const {
    const std::string note =
        input ? PlayerText::Clean(input->text(), PlayerText::kNoteLimit) : std::string();
    return "username report : " + reportUsername + "\n" + "username reporter : " + reporter + "\n" +
           " report section : " + section.value_or("") + "\n" + "info text : " + note;
}

engine::Task<void> ReportManager::SendReport() {
    // While a delivery runs, a further call gets a finished task and starts nothing.
    if (sending_) return engine::CompletedTask();
    const std::string moderator = GameSettings::Current().moderationUserId;
    if (moderator.empty()) {
        engine::log().warn("report not sent: no moderation account is set");
        ShowError();
        return engine::CompletedTask();
    }
    sending_ = true;
    auto run = Deliver(engine::Ref<ReportManager>(this), moderator);
    engine::Forget(run);
    return run;
}

// Both parameters are taken by value because a coroutine keeps its own copies across its awaits,
// while a reference to SendReport's local string would dangle once that method returns.
engine::Task<void> ReportManager::Deliver(engine::Ref<ReportManager> self, std::string moderator) {
    std::shared_ptr<backend::Socket> socket;
    std::string channelId;
    bool delivered = false;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) throw std::runtime_error("no session");
        socket = session->SocketNakama();
        if (!socket) throw std::runtime_error("no socket");
        DirectMessageBody body;
        if (session->Account) {
            body.avatar = session->Account->user.avatarUrl;
            body.name = session->Account->user.displayName;
        }
        body.message = self->ReportMessage(session->Session->Username());
        const auto channel = co_await socket->JoinChatAsync(moderator, kDirectMessage, true, false);
        channelId = channel.id;
        co_await socket->WriteChatMessageAsync(channelId, body.ToJson());
        delivered = true;
    } catch (const std::exception& e) {
        engine::log().warn("report not sent: {}", e.what());
    }
    // The panel may have been destroyed during the awaits, so it is looked up again before the
    // pages change.
    if (auto* panel = self.TryGet()) {
        if (delivered) {
            SetActive(panel->reportSection, false);
            SetActive(panel->reportText, false);
            SetActive(panel->reportSend, true);
        } else {
            ShowError();
        }
    }
    // `channelId` is filled once the join has succeeded, so a write that failed afterwards still
    // gets here and leaves the channel, while a failed join skips this.
    if (!channelId.empty()) {
        try {
            co_await socket->LeaveChatAsync(channelId);
        } catch (const std::exception& e) {
            engine::log().warn("leaving the report channel failed: {}", e.what());
        }
    }
    // Cleared last, after the leave, so a new report can't join while this one is still leaving.
    if (auto* panel = self.TryGet()) panel->sending_ = false;
}

}  // namespace forest
