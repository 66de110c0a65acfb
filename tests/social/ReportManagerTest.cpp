// The player report: its message per reason and note, delivery to the moderation account as one
// direct-message body, and what the player sees when it cannot be delivered.
#include "social/ReportManager.h"

#include <gtest/gtest.h>

#include "core/DirectMessageBody.h"
#include "core/GameSettings.h"
#include "social/SocialWorld.h"

namespace forest::social {
namespace {

// Checks a player report from the text it builds to its arrival in the moderation account's
// channel. The fixture wires the report's pages and note field by hand. A test opens the report
// for a player, picks a reason, types the note and sends, and that order matters because each step
// moves the panel on. Delivery depends on the moderation account id held in the engine settings,
// which the tests replace through SetModerator.
struct ReportWorld : loopback::Loopback {
    testkit::SocialHandlers handlers{server};
    ReportManager* report = nullptr;

    ReportWorld() {
        auto* go = engine::GameObject::Create("report");
        report = go->AddComponent<ReportManager>();
        report->reportPanel = Panel("reportPanel");
        report->reportSection = Panel("reportSection");
        report->reportText = Panel("reportText");
        report->reportSend = Panel("reportSend");
        report->input =
            engine::GameObject::Create("note", go->transform())->AddComponent<engine::InputField>();
        h.RunFrames(1);
    }
    // Changes one key in a copy of the current settings and installs the copy, so the other
    // settings keep their values. An empty id means that no moderation account is set.
    void SetModerator(const std::string& id) {
        auto settings = engine::Settings::Current();
        settings.Set(GameSettings::kModerationUserIdSetting, id);
        engine::Settings::SetCurrent(settings);
    }
    // Opens the panel for `reported`, picks reason `i` and types `note`.
    void Fill(const std::string& reported, int i, const std::string& note) {
        report->ShowReport(reported);
        report->SelectReportSection(i);
        report->input->SetText(note);
    }
};

TEST(ReportManager, MessageNamesBothPlayersTheReasonAndTheNote) {
    struct Case {
        const char* name;
        // Reasons pressed in this order before the message is built.
        std::vector<int> buttons;
        const char* note;
        const char* expected;
    };
    // Reasons 1 to 4 each set their own text; 0 and 5 set none. So {2, 5} still reports "bad text
    // message", and {0} leaves the reason blank. The space before "report section" is part of the
    // message.
    const Case cases[] = {
        {"bad name",
         {1},
         "n",
         "username report : sara\nusername reporter : me\n"
         " report section : bad name\ninfo text : n"},
        {"bad text message",
         {2},
         "n",
         "username report : sara\nusername reporter : me\n"
         " report section : bad text message\ninfo text : n"},
        {"bad voice message",
         {3},
         "n",
         "username report : sara\nusername reporter : me\n"
         " report section : bad voice message\ninfo text : n"},
        {"cheat, empty note",
         {4},
         "",
         "username report : sara\nusername reporter : me\n"
         " report section : cheat\ninfo text : "},
        {"5 keeps the reason chosen last",
         {2, 5},
         "n",
         "username report : sara\nusername reporter : me\n"
         " report section : bad text message\ninfo text : n"},
        {"no reason yet",
         {0},
         "n",
         "username report : sara\nusername reporter : me\n"
         " report section : \ninfo text : n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so a reason picked in one cannot carry over into "no reason
        // yet".
        ReportWorld w;
        w.report->ShowReport("sara");
        EXPECT_TRUE(loopback::Loopback::Shown(w.report->reportSection));
        for (int i : c.buttons) w.report->SelectReportSection(i);
        // Even 0, which sets no reason, moves on from the reason list to the note page.
        EXPECT_FALSE(loopback::Loopback::Shown(w.report->reportSection));
        EXPECT_TRUE(loopback::Loopback::Shown(w.report->reportText));
        w.report->input->SetText(c.note);
        EXPECT_EQ(w.report->ReportMessage("me"), c.expected);
    }
}

TEST(ReportManager, ReachesTheModeratorsAsOneBodyAndThenShowsSent) {
    ReportWorld w;
    w.Connect();
    const std::string moderator = w.handlers.moderationUserId();
    ASSERT_FALSE(moderator.empty());
    w.SetModerator(moderator);
    // The body's avatar and name are taken from this account, while the reporter's username in the
    // message comes from the session.
    backend::Account account;
    account.user.id = w.userId;
    account.user.avatarUrl = "Girl2";
    account.user.displayName = "Reporter";
    w.session->Account = account;

    w.Fill("cheater", 4, "moved twice");
    // Started but not awaited, so the next checks see the panel while the report is still on its
    // way.
    auto send = w.report->SendReport();
    // Nothing is shown as sent before the server has it.
    EXPECT_FALSE(loopback::Loopback::Shown(w.report->reportSend));
    EXPECT_TRUE(loopback::Loopback::Shown(w.report->reportText));
    // A second tap while the first is on its way sends nothing more.
    w.Await(w.report->SendReport());
    w.Await(send);
    EXPECT_TRUE(loopback::Loopback::Shown(w.report->reportSend));
    EXPECT_FALSE(loopback::Loopback::Shown(w.report->reportText));
    EXPECT_FALSE(loopback::Loopback::Shown(w.menu->error));
    // One join and one leave for two taps: the second tap opened no channel, and the first left
    // its channel when done.
    EXPECT_EQ(w.server.SocketMessageCount("channel_join"), 1u);
    EXPECT_EQ(w.server.SocketMessageCount("channel_leave"), 1u);

    // Reading as the moderator shows that the report arrived on the receiving side.
    const auto moderatorSession = backend::Session::Restore(w.server.IssueToken(moderator));
    // The smaller id goes first, so both sides arrive at the same name: ids "b" and "a" give
    // "4.a.b." whoever sends.
    const std::string channel =
        "4." + std::min(moderator, w.userId) + "." + std::max(moderator, w.userId) + ".";
    const auto messages =
        w.Await(w.session->Client().ListChannelMessagesAsync(moderatorSession, channel, 10));
    // Up to 10 messages were asked for, so a duplicate would show here.
    ASSERT_EQ(messages.messages.size(), 1u);
    const auto body = DirectMessageBody::FromJson(messages.messages[0].content);
    EXPECT_EQ(body.avatar, "Girl2");
    EXPECT_EQ(body.name, "Reporter");
    // Built after the send, so this also needs the reported player, the reason and the note to be
    // still held then.
    EXPECT_EQ(body.message, w.report->ReportMessage(w.session->Session->Username()));
    // Parsing the body back would not reveal the order of its fields; this pins the avatar as the
    // first.
    EXPECT_EQ(messages.messages[0].content.find("{\"avatar\":"), 0u);
}

TEST(ReportManager, UndeliverableReportShowsTheErrorAndKeepsTheNote) {
    struct Case {
        const char* name;
        std::string moderator;
        // Channel joins the server should see: 0 when the report stops before asking, 1 when it
        // asks and is refused.
        std::size_t joins;
    };
    const Case cases[] = {
        {"no moderation account set", "", 0},
        {"the server refuses the channel", "00000000-0000-4000-8000-000000000009", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWorld w;
        w.Connect();
        w.SetModerator(c.moderator);
        w.Fill("cheater", 4, "moved twice");
        w.Await(w.report->SendReport());
        EXPECT_TRUE(loopback::Loopback::Shown(w.menu->error));
        EXPECT_FALSE(loopback::Loopback::Shown(w.report->reportSend));
        EXPECT_TRUE(loopback::Loopback::Shown(w.report->reportText));
        EXPECT_EQ(w.report->input->text(), "moved twice");
        EXPECT_EQ(w.server.SocketMessageCount("channel_join"), c.joins);
        // A failed send must also clear this state, or the report would stay marked as on its way.
        EXPECT_FALSE(w.report->sending());
    }
}

}  // namespace
}  // namespace forest::social
