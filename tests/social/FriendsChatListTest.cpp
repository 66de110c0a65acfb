// The inbox: stored conversations once, unread senders marked or added and counted, each row with
// its own sender's notification ids, and the badge's fall.
#include "social/FriendsChatList.h"

#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "social/SocialWorld.h"

namespace forest::social {
namespace {

// Runs the inbox against a loopback server, with rows that record what they are told. InboxWorld
// puts its row factory into the FriendsChatRows slot, so the list under test creates RecordedRow
// objects. Message sends a notification and waits until the router holds its id, and ShowChatPanel
// turns the stored history and the router's senders into rows, which Rows reads back. History and
// messages must therefore be in place before the panel is shown.
class RecordedRow final : public FriendsChatRow {
  public:
    explicit RecordedRow(engine::Transform* parent)
        : go_(engine::GameObject::Create("chatRow", parent)) {}
    std::string username() const override { return username_; }
    void SetName(const std::string& username, const std::vector<std::string>& ids) override {
        username_ = username;
        ids_ = ids;
    }
    void SetNotIds(const std::vector<std::string>& ids) override { ids_ = ids; }
    void MarkNewMessage() override { marked_ = true; }
    engine::GameObject* object() const override { return go_.TryGet(); }

    std::vector<std::string> ids_;
    bool marked_ = false;

  private:
    std::string username_;
    engine::Ref<engine::GameObject> go_;
};

class RecordedRows final : public FriendsChatRows {
  public:
    std::shared_ptr<FriendsChatRow> Create(engine::Transform* parent) override {
        return std::make_shared<RecordedRow>(parent);
    }
};

struct InboxWorld : loopback::Loopback {
    RecordedRows rows;
    NotificationManager* router = nullptr;
    FriendsChatList* inbox = nullptr;

    InboxWorld() {
        // Set before the inbox exists, so no row can be asked for while the slot is still without
        // a factory.
        FriendsChatRows::Slot() = [this]() -> FriendsChatRows* { return &rows; };
        router = engine::GameObject::Create("router")->AddComponent<NotificationManager>();
        auto* go = engine::GameObject::Create("inbox");
        inbox = go->AddComponent<FriendsChatList>();
        inbox->chatPanel = Panel("chatPanel");
        inbox->loading = Panel("loading");
        inbox->alarmDM = Panel("alarmDM");
        inbox->parentPanel = engine::GameObject::Create("rows", go->transform())->transform();
        inbox->alarmDMText =
            engine::GameObject::Create("count", go->transform())->AddComponent<engine::RtlText>();
        Connect();
        router->Init();
        h.RunFrames(1);
    }
    // The slot's function captures this world, so it is cleared before the rows it points to are
    // destroyed.
    ~InboxWorld() { FriendsChatRows::Slot() = nullptr; }

    void Message(const std::string& sender) {
        // Taken before sending so that a repeated sender is awaited too: with one id stored, the
        // wait below ends at two.
        const auto before = router->senderIds[sender].size();
        // A pending task makes the harness wait for the socket's thread between frames.
        engine::TaskCompletionSource<void> waiting;
        // The sender is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
        server.SendNotification(userId, -1, "message", R"({"username":")" + sender + R"("})");
        EXPECT_TRUE(h.RunUntil([&] { return router->senderIds[sender].size() > before; }, 30));
        waiting.SetResult();
    }
    // From the top: username, marked.
    std::vector<std::pair<std::string, bool>> Rows() const {
        std::vector<std::pair<std::string, bool>> shown;
        auto* parent = inbox->parentPanel.TryGet();
        // Walks the parent's children because their order is the one on screen, which
        // objectRequestList need not share. A child without a matching row is left out.
        for (int i = 0; i < parent->childCount(); ++i) {
            for (const auto& row : inbox->objectRequestList) {
                if (row->object() != parent->GetChild(i)->gameObject()) continue;
                // The cast holds because the factory in the slot makes nothing but RecordedRow.
                shown.emplace_back(row->username(), static_cast<RecordedRow&>(*row).marked_);
            }
        }
        return shown;
    }
    // Gives null when no row has the name, so callers ask only for senders they expect to be
    // listed.
    RecordedRow* Row(const std::string& username) const {
        for (const auto& row : inbox->objectRequestList)
            if (row->username() == username) return static_cast<RecordedRow*>(row.get());
        return nullptr;
    }
};

using Shown = std::vector<std::pair<std::string, bool>>;

TEST(FriendsChatList, NothingStoredOrUnreadOpensEmpty) {
    InboxWorld w;
    w.inbox->ShowChatPanel();
    EXPECT_TRUE(loopback::Loopback::Shown(w.inbox->chatPanel));
    EXPECT_FALSE(loopback::Loopback::Shown(w.inbox->loading));
    EXPECT_TRUE(w.Rows().empty());
    EXPECT_FALSE(loopback::Loopback::Shown(w.inbox->alarmDM));
    EXPECT_EQ(w.inbox->alarmDMSum, 0);
}

TEST(FriendsChatList, StoredRowsOnceUnreadSendersMarkedOrAddedAndCounted) {
    InboxWorld w;
    engine::Prefs::SetStringArray(FriendsChatList::kHistoryKey, {"A", "B"});
    w.Message("B");
    w.Message("D");
    w.inbox->ShowChatPanel();
    // History A, B shows the later entry higher. B is already stored, so its message only marks
    // its row; D is new, so it gets an unmarked row on top and is the one sender counted.
    EXPECT_EQ(w.Rows(), (Shown{{"D", false}, {"B", true}, {"A", false}}));
    EXPECT_EQ(w.inbox->alarmDMText->text(), "1");
    EXPECT_TRUE(loopback::Loopback::Shown(w.inbox->alarmDM));
    EXPECT_EQ(w.Row("B")->ids_, w.router->senderIds["B"]);
    EXPECT_EQ(w.Row("D")->ids_, w.router->senderIds["D"]);

    // The same unread senders again: no new row, no new count.
    w.inbox->ShowChatPanel();
    EXPECT_EQ(w.Rows().size(), 3u);
    EXPECT_EQ(w.inbox->alarmDMSum, 1);

    // Opening the rows: only D was counted, and only once.
    w.inbox->DecDM("B");
    EXPECT_EQ(w.inbox->alarmDMSum, 1);
    w.inbox->DecDM("D");
    // The first call took the sum from 1 to 0; this one must leave it there and not reach -1.
    w.inbox->DecDM("D");
    EXPECT_EQ(w.inbox->alarmDMText->text(), "0");
    EXPECT_FALSE(loopback::Loopback::Shown(w.inbox->alarmDM));
}

TEST(FriendsChatList, TwoMessagesOfOneSenderGiveItsRowBothIds) {
    InboxWorld w;
    engine::Prefs::SetStringArray(FriendsChatList::kHistoryKey, {"A"});
    w.Message("A");
    w.Message("B");
    w.Message("B");
    w.inbox->ShowChatPanel();
    EXPECT_EQ(w.Rows(), (Shown{{"B", false}, {"A", true}}));
    // The sum counts added senders, not messages: B's two give 1, and A, already stored, adds
    // nothing.
    EXPECT_EQ(w.inbox->alarmDMSum, 1);
    ASSERT_EQ(w.Row("B")->ids_.size(), 2u);
    EXPECT_EQ(w.Row("A")->ids_.size(), 1u);
    // Guards against all rows being handed one shared list of ids.
    EXPECT_NE(w.Row("B")->ids_, w.Row("A")->ids_);
}

}  // namespace
}  // namespace forest::social
