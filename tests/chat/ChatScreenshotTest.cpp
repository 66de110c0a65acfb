// The chat window with the player's own row, another user's row and a system line, and the clan
// details, drawn in Persian and in English and compared with the committed frames.
#include "app/scenes/ChatWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/ClanScreen.h"
#include "app/scenes/SceneKit.h"
#include "chat/ChatFixture.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Time.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

// The one pair of numbers sizes the screen, the canvas and the comparison below, so the three stay
// equal. Another size needs new committed frames.
constexpr int kWidth = 1024, kHeight = 768;

// Holds the global state and the canvas for one language; each pass of a test's loop makes its
// own. The harness is a member, so it exists before the constructor body runs and goes only after
// the destructor body has cleared the templates.
struct Stage {
    testkit::Harness h;
    engine::GameObject* canvas = nullptr;
    explicit Stage(const char* language) {
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        // 12600 seconds is 3 h 30 min, so a message stamped 07:08:09Z is drawn as 10:38. A
        // different offset would change the date texts in the frames.
        engine::Time::SetVirtualUtcOffset(std::chrono::seconds(12600));
        canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
    }
    ~Stage() {
        // The language is set for the whole process and outlives this object, so the destructor
        // puts Persian back for whichever test runs next.
        engine::Localization::SetLanguage("Persian");
        engine::Object::ClearTemplates();
    }
};

TEST(ChatScreenshot, WindowWithOwnOtherAndSystemRows) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Stage s(language);
        auto* chat = engine::GameObject::Create("chat")->AddComponent<chattest::PeerChatManager>();
        // The sender id of "m2" below equals this id, which makes that row the player's own;
        // "u-bita" does not match it.
        chat->link.ownUserId = "me";
        auto* ui = chatscene::BuildChatWindow(s.canvas->transform(), false);
        ui->chatManager = chat;
        // Presence, even with empty lists, is what makes the channel known to the manager. Find's
        // result is used straight away, so this call has to come first.
        chat->ReceiveChannelPresence("chan", {}, {});
        auto channel = chat->Find("chan");
        channel->ChannelName = "Bita";
        ui->SetChatChannel(channel);
        const bool fa = engine::Localization::IsPersian();
        channel->ChatMessage("m1", "u-bita", "Bita", fa ? "سلام، خوبی؟" : "Hi, how are you?",
                             "2025-03-05T07:08:09Z", false);
        channel->JoinedGroup("s1", "Cyrus", false);
        channel->ChatMessage("m2", "me", "Ava", fa ? "مرسی، عالی!" : "Great, thanks!",
                             "2025-03-05T07:09:30Z", false);
        // The markup has to appear in the frame as typed. If it were obeyed, a coloured "x" would
        // be drawn and the comparison would fail.
        channel->ChatMessage("m3", "u-bita", "Bita", "<color=#f00>x</color>",
                             "2025-03-05T07:10:00Z", false);
        s.h.RunFor(0.1);
        // The language is part of the name, so the passes compare with "window_Persian" and
        // "window_English" and not with one shared frame.
        testkit::ExpectFrameMatchesReference("chat", std::string("window_") + language, kWidth,
                                             kHeight);
    }
}

TEST(ChatScreenshot, ClanDetails) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Stage s(language);
        auto screen = clanscene::BuildClanScreen(s.canvas->transform());
        auto& p = *screen.panel;
        // The id "me" is also that of Ava, the first entry in the member list below.
        p.link = []() -> engine::Task<ClanLink> { co_return ClanLink{nullptr, {}, "me"}; };
        s.h.RunFor(0.1);
        backend::Group oak;
        oak.id = "g1";
        oak.name = "Oak Guard";
        p.SetMyClan(oak);
        std::vector<backend::GroupUser> members(4);
        const char* names[] = {"Ava", "Bita", "Cyrus", "Dara"};
        const char* ids[] = {"me", "u2", "u3", "u4"};
        for (int i = 0; i < 4; ++i) {
            members[std::size_t(i)].user.id = ids[i];
            members[std::size_t(i)].user.username = names[i];
            // The members get the states 0, 1, 2 and 3 in list order, so one frame covers a row of
            // each.
            members[std::size_t(i)].state = i == 3 ? 3 : i;
        }
        p.OnClanUserListReceived(members);
        // The tab and the buttons are set by hand after the clan and its members are in, so
        // nothing done by those earlier calls decides which of them the frame shows.
        ClanPanel::HideTab(p._searchTab.TryGet());
        ClanPanel::ShowTab(p._detailsTab.TryGet());
        p._joinClanButton->gameObject()->SetActive(false);
        p._leaveClanButton->gameObject()->SetActive(true);
        p._chatButton->gameObject()->SetActive(true);
        // The index is valid only once OnClanUserListReceived has filled the member rows.
        p.OnUserSelected(p._clanMembers[1].TryGet());  // Bita's row open, the others folded
        s.h.RunFor(1);
        testkit::ExpectFrameMatchesReference("chat", std::string("clan_details_") + language,
                                             kWidth, kHeight);
    }
}

}  // namespace
}  // namespace forest
