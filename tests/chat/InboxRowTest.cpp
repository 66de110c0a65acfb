// Inbox rows: the name, mark and colour from the user lookup, opening a row (counts, the
// sender's notifications, "historyDM") and deleting one.
#include "chat/NewChatObj.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NotificationManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// The row's clock, in milliseconds: the gold cases add or subtract 3.6e6 for one hour. It is
// fixed, so no result hangs on the day the test runs.
constexpr double kNow = 1'800'000'000'000.0;

// Replaces the row's four outside contacts (user lookup, notification delete, clock, opening a
// chat), so the real row logic runs without a server. Tests set user and deleteThrows as inputs
// and read deleted and opened as records of what the row asked for, in call order.
class TestRow : public Chat::NewChatObj {
  public:
    std::optional<backend::User> user;
    bool lookUpThrows = false, deleteThrows = false;
    std::vector<std::vector<std::string>> deleted;
    std::vector<std::string> opened;

  protected:
    engine::Task<std::optional<backend::User>> LookUp(std::string) override {
        if (lookUpThrows)
            return engine::FromException<std::optional<backend::User>>(
                std::make_exception_ptr(std::runtime_error("down")));
        return engine::FromResult(user);
    }
    engine::Task<void> DeleteNotifications(std::vector<std::string> ids) override {
        // Recorded before the failure is chosen, so a delete that fails still leaves its ids here.
        // The failure travels inside the returned task and surfaces where that task is awaited,
        // not at this call.
        deleted.push_back(ids);
        if (deleteThrows)
            return engine::FromException<void>(std::make_exception_ptr(std::runtime_error("x")));
        return engine::CompletedTask();
    }
    double NowTime() const override { return kNow; }
    void Open(const std::string& id) override { opened.push_back(id); }
};

// A row, its child objects and a notification router in one scene. The raw pointers are borrowed
// from the objects created in the constructor. The harness is the first member, so it exists
// before any of them is made.
struct Inbox {
    testkit::Harness h;
    TestRow* row = nullptr;
    NotificationManager* router = nullptr;
    std::vector<std::string> decDM;

    Inbox() {
        row = engine::GameObject::Create("row")->AddComponent<TestRow>();
        row->newMessage = engine::GameObject::Create("new");
        row->deleteButton = engine::GameObject::Create("delete");
        row->textName = engine::GameObject::Create("name")->AddComponent<engine::RtlText>();
        router = engine::GameObject::Create("router")->AddComponent<NotificationManager>();
        // Starting at 2 tells the outcomes apart: one settled sender gives 1, an untouched count
        // stays 2.
        router->inboxSum = 2;
        Chat::InboxLink::Current().decDM = [this](const std::string& u) { decDM.push_back(u); };
        h.RunFrames(1);
    }
    // The link is shared by the whole process and its decDM callback captures this. Without the
    // reset it would point into a destroyed Inbox when the next test runs.
    ~Inbox() { Chat::InboxLink::Current() = {}; }
    static backend::User User(const std::string& displayName, const std::string& metadata = "{}") {
        backend::User u;
        u.id = "id-bita";
        u.username = "bita";
        u.displayName = displayName;
        u.metadata = metadata;
        return u;
    }
};

TEST(InboxRow, NameMarkAndColourFromTheLookup) {
    // std::to_string writes six decimals, so an hour ahead becomes
    // {"goldName":1800003600000.000000}, which is still a valid JSON number.
    const auto gold = [](double at) { return "{\"goldName\":" + std::to_string(at) + "}"; };
    struct Case {
        const char* name;
        const char* language;
        std::optional<backend::User> user;
        std::vector<std::string> ids;
        std::string shown;
        bool goldName;
        std::string userId;
    };
    // The ids decide between the new mark and the delete button, and the user decides name, colour
    // and userId. The last case separates the two: with nobody found the name and userId stay
    // empty, yet the id "n1" still shows the mark.
    const Case cases[] = {
        {"guest in English", "English", Inbox::User("مهمان"), {}, "guest", false, "id-bita"},
        {"guest in Persian", "Persian", Inbox::User("مهمان"), {}, "مهمان", false, "id-bita"},
        {"gold an hour ahead",
         "English",
         Inbox::User("Bita", gold(kNow + 3.6e6)),
         {"n1"},
         "Bita",
         true,
         "id-bita"},
        {"gold an hour ago",
         "English",
         Inbox::User("Bita", gold(kNow - 3.6e6)),
         {},
         "Bita",
         false,
         "id-bita"},
        {"tags in a name", "English", Inbox::User("<b>x"), {}, "<b>x", false, "id-bita"},
        {"nobody found", "English", std::nullopt, {"n1"}, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Inbox in;
        engine::Localization::SetLanguage(c.language);
        // Must come before SetName, because the lookup answers with whatever user holds at the
        // moment it is called.
        in.row->user = c.user;
        auto task = in.row->SetName("bita", c.ids);
        in.h.RunFrames(2);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(in.row->newMessage->activeSelf(), !c.ids.empty());
        EXPECT_EQ(in.row->deleteButton->activeSelf(), c.ids.empty());
        EXPECT_EQ(in.row->userId, c.userId);
        // The wrapper makes the label show a player's own tags as plain characters: "<b>x" becomes
        // "<noparse><b>x</noparse>". An empty name gets no wrapper at all.
        EXPECT_EQ(in.row->textName->text(),
                  c.shown.empty() ? "" : "<noparse>" + c.shown + "</noparse>");
        const auto colour = in.row->textName->color();
        // Gold is recognised by its low blue part alone, so the exact shade can change without
        // touching this test.
        EXPECT_EQ(colour.b < 0.5f, c.goldName);
    }
}

TEST(InboxRow, OpeningAnUnreadRowSettlesItsSenderOnce) {
    Inbox in;
    engine::Prefs::SetStringArray("historyDM", {"kian"});
    // chatReceived and chatReceivedId run in parallel: bita with n1, kian with k1. senderIds lists
    // both of bita's ids. Opening bita's row must drop bita from all three and leave kian's
    // entries paired.
    in.router->chatReceived = {"bita", "kian"};
    in.router->chatReceivedId = {"n1", "k1"};
    in.router->senderIds = {{"bita", {"n1", "n2"}}, {"kian", {"k1"}}};
    in.row->user = Inbox::User("Bita");
    in.row->SetName("bita", {"n1", "n2"});
    in.h.RunFrames(2);
    in.row->ShowMessage();
    in.row->ShowMessage();  // already read: opens, lowers nothing
    in.h.RunFrames(2);
    EXPECT_EQ(in.row->opened, (std::vector<std::string>{"id-bita", "id-bita"}));
    EXPECT_EQ(in.row->deleted, (std::vector<std::vector<std::string>>{{"n1", "n2"}}));
    // The count falls by one for the sender, not for each id: two ids were deleted, yet 2 becomes
    // 1. The second ShowMessage does not lower it again.
    EXPECT_EQ(in.router->inboxSum, 1);
    EXPECT_EQ(in.decDM, std::vector<std::string>{"bita"});
    EXPECT_EQ(in.router->chatReceived, std::vector<std::string>{"kian"});
    EXPECT_EQ(in.router->chatReceivedId, std::vector<std::string>{"k1"});
    EXPECT_FALSE(in.router->senderIds.contains("bita"));
    // The opened sender is appended after the names already stored, so kian stays first.
    EXPECT_EQ(engine::Prefs::GetStringArray("historyDM"),
              (std::vector<std::string>{"kian", "bita"}));
    EXPECT_FALSE(in.row->newMessage->activeSelf());
    EXPECT_TRUE(in.row->deleteButton->activeSelf());
}

TEST(InboxRow, OpeningOutcomes) {
    struct Case {
        const char* name;
        bool found;
        std::vector<std::string> ids;
        bool deleteThrows;
        int opened;
        int inboxSum;
        std::vector<std::string> history;
    };
    // When the delete fails, the chat still opens and the count still drops from 2 to 1; only the
    // history write is skipped. With nobody found, the unread id changes nothing: no chat opens
    // and the count stays 2.
    const Case cases[] = {
        {"read row: nothing lowered, history unchanged", true, {}, false, 1, 2, {}},
        {"deleting fails: history unchanged", true, {"n1"}, true, 1, 1, {}},
        {"nobody found: opens nothing", false, {"n1"}, false, 0, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Inbox in;
        if (c.found) in.row->user = Inbox::User("Bita");
        in.row->deleteThrows = c.deleteThrows;
        in.row->SetName("bita", c.ids);
        in.h.RunFrames(2);
        in.row->ShowMessage();
        in.h.RunFrames(2);
        EXPECT_EQ(static_cast<int>(in.row->opened.size()), c.opened);
        EXPECT_EQ(in.router->inboxSum, c.inboxSum);
        EXPECT_EQ(engine::Prefs::GetStringArray("historyDM"), c.history);
    }
}

TEST(InboxRow, DeletingForgetsTheUserAndItsPendingSender) {
    Inbox in;
    engine::Prefs::SetStringArray("historyDM", {"bita", "kian"});
    in.router->chatReceived = {"bita"};
    in.router->chatReceivedId = {"n1"};
    in.router->senderIds = {{"bita", {"n1"}}};
    // No user was set, so the lookup finds nobody. Deleting therefore has to work from the
    // username passed here, not from a found account.
    in.row->SetName("bita", {"n1"});
    in.h.RunFrames(1);
    in.row->DeleteMessageHistory();
    in.h.RunFrames(1);
    EXPECT_EQ(engine::Prefs::GetStringArray("historyDM"), std::vector<std::string>{"kian"});
    EXPECT_TRUE(in.router->chatReceived.empty());
    EXPECT_TRUE(in.router->chatReceivedId.empty());
    // The row's object is gone after the frame above, so in.row must not be used from here on.
    EXPECT_FALSE(engine::GameObject::Find("row"));
}

}  // namespace
}  // namespace forest
