// The in-match chat on the virtual clock: emoji batches and their sends, bursts at another seat,
// bubbles and stickers with their timers, history rows, forged records, the report text.
#include "chat/EmojiManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/ChatButton.h"
#include "chat/HistoryMessage.h"
#include "chat/OhterPlayerChat.h"
#include "chat/TextChatStringe.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using json = nlohmann::json;

// One call of the link's send port: the virtual time it was made at, the op and the parsed body.
// Parsing here means a body that is not JSON throws inside the send instead of passing unseen.
struct Sent {
    double at;
    int op;
    json body;
};

// With no parent the object is created with a null parent; with one it becomes a child, which the
// row template and the anchors rely on.
engine::GameObject* Obj(const char* name, engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent);
}

// A pool of `n` sprite objects, all hidden.
std::vector<engine::Ref<engine::GameObject>> Pool(int n) {
    std::vector<engine::Ref<engine::GameObject>> pool;
    for (int i = 0; i < n; ++i) {
        auto* go = Obj("emoji");
        go->AddComponent<engine::SpriteRenderer>();
        // Hidden from the start, so a slot that later reads as active was shown by the panel or
        // the seat.
        go->SetActive(false);
        pool.emplace_back(go);
    }
    return pool;
}

// The fixture: one own panel, one seat of another player, the catalogue and a recording link, all
// on the harness clock. The harness is the first member, so it is constructed before anything that
// uses the engine and destroyed after the other members. The link holds a lambda that captures
// this object, so a Table must stay where it was built.
struct Table {
    testkit::Harness h;
    TextChatStringe* cat = nullptr;
    EmojiManager* panel = nullptr;
    OhterPlayerChat* seat = nullptr;
    std::vector<Sent> sent;
    int toggles = 0;

    Table() {
        // Ownership flags and packs are static members of the catalogue class, so state left by an
        // earlier test has to go before this one builds its own.
        TextChatStringe::ResetRun();
        // History rows are made from a template looked up by name; "row" has to match the two
        // template names given to the panel further down. The sticker starts hidden, so a row
        // showing one has switched it on itself.
        engine::Object::RegisterTemplate("row", [](engine::GameObject& root) {
            auto* row = root.AddComponent<HistoryMessage>();
            row->text = Obj("text", root.transform())->AddComponent<engine::RtlText>();
            auto* sticker = Obj("sticker", root.transform());
            row->sticker = sticker->AddComponent<engine::Image>();
            sticker->SetActive(false);
            row->avatar = Obj("avatar", root.transform());
        });
        cat = Obj("catalogue")->AddComponent<TextChatStringe>();
        cat->LoadCatalogue(
            TextChatStringe::ReadCatalogueFile(FOREST_ASSETS_DIR "/chat/catalogue.json"));
        // 1e300 is a valid JSON number but far beyond a 64-bit integer, so it reaches the
        // catalogue as a double. Tests that depend on the typed chat set typeStatus themselves
        // afterwards.
        cat->GeneratePack(json::parse(R"([{"key":"TypeChat","customData":{"time":1e300}}])"));

        panel = Obj("panel")->AddComponent<EmojiManager>();
        // The own sprites are placed relative to this anchor: the first test expects x within 0.15
        // of 2 and y at 3 + 1.5 = 4.5.
        Obj("anchor", panel->transform())->transform()->SetPosition({2, 3, 0});
        // A full batch shows 16 sprites and the numbering starts at slot 1, so the panel gets 17
        // entries. The seat below reuses slots 1 to 15 and gets 16.
        panel->emojis = Pool(17);
        panel->chat = Obj("chat");
        panel->chat2 = Obj("chat2");
        panel->sticker = Obj("sticker");
        panel->text = Obj("text")->AddComponent<engine::RtlText>();
        panel->text2 = Obj("text2")->AddComponent<engine::RtlText>();
        panel->stickerImage = Obj("stickerImage")->AddComponent<engine::Image>();
        panel->input = Obj("input")->AddComponent<engine::InputField>();
        panel->parentHistory = Obj("history")->transform();
        panel->reportObj = Obj("report");
        panel->myTextHistoryTemplate = "row";
        panel->oppTextHistoryTemplate = "row";
        panel->panel = [this] { ++toggles; };
        // Hidden before any test step, so that a bubble, sticker or report box found active later
        // was opened by the call under test.
        for (auto* o :
             {panel->chat.Get(), panel->chat2.Get(), panel->sticker.Get(), panel->reportObj.Get()})
            o->SetActive(false);

        seat = Obj("seat 1")->AddComponent<OhterPlayerChat>();
        Obj("anchor", seat->transform())->transform()->SetPosition({-4, 0, 0});
        seat->emojis = Pool(16);
        seat->chat = Obj("seat chat");
        seat->chat2 = Obj("seat chat2");
        seat->sticker = Obj("seat sticker");
        seat->stickerImage = Obj("seat stickerImage")->AddComponent<engine::Image>();
        seat->text = Obj("seat text")->AddComponent<engine::RtlText>();
        seat->text2 = Obj("seat text2")->AddComponent<engine::RtlText>();
        for (auto* o : {seat->chat.Get(), seat->chat2.Get(), seat->sticker.Get()})
            o->SetActive(false);

        // The link is one shared object; assigning an empty one first drops every port, and only
        // send is filled in. Tests needing seats, avatars, errors or reports add those ports after
        // building the Table.
        auto& link = InMatchChatLink::Current();
        link = {};
        // Answers with an already completed task, so a send succeeds at once and its recorded time
        // is the moment the chat code called it.
        link.send = [this](int op, std::string body) {
            sent.push_back({engine::Time::time(), op, json::parse(body)});
            return engine::FromResult(true);
        };
        // The clock has moved on by more than five seconds when a test body begins, so tests
        // measure from a start time they note themselves and not from zero.
        h.RunFrames(1);
        h.RunFor(5);  // well past the idle reset
    }
    // The link's lambda points into this Table and the link outlives it, so it is emptied here; a
    // send after that would otherwise write through a dangling pointer. This body runs before the
    // members are destroyed, so the harness still exists meanwhile.
    ~Table() {
        InMatchChatLink::Current() = {};
        TextChatStringe::ResetRun();
        engine::Object::ClearTemplates();
    }
    // The shown slots of a pool, in slot order.
    static std::vector<int> Shown(const std::vector<engine::Ref<engine::GameObject>>& pool) {
        std::vector<int> out;
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    static float Z(const std::vector<engine::Ref<engine::GameObject>>& pool, int slot) {
        return pool[static_cast<size_t>(slot)]->transform()->position().z;
    }
    // Ops 20 as "pack:index:count".
    std::vector<std::string> Batches() const {
        // Keeps the order of sending and skips the other ops. Five taps on item 2 of pack 0 read
        // "0:2:5".
        std::vector<std::string> out;
        for (const auto& s : sent)
            if (s.op == 20)
                out.push_back(std::to_string(s.body["Pack"].get<int>()) + ":" +
                              std::to_string(s.body["index"].get<int>()) + ":" +
                              std::to_string(s.body["Counter"].get<int>()));
        return out;
    }
    // The clock moves only between taps, never after the last: five taps 0.1 s apart span 0.4 s,
    // and the caller sees the state right at the final tap.
    void Taps(int pack, int index, int n, double apart = 0.05) {
        for (int i = 0; i < n; ++i) {
            if (i > 0) h.RunFor(apart);
            panel->SendEmoji(pack, index);
        }
    }
    // The shape of a record as it arrives, with a sender. The own sends carry no sender name, as
    // the send tests check.
    static std::string Record(int pack, int index, int counter, const std::string& sender) {
        return json{{"Pack", pack}, {"index", index}, {"Counter", counter}, {"Sender", sender}}
            .dump();
    }
};

TEST(InMatchEmoji, FiveTapsGoOutAsOneBatchOneSecondAfterTheFirst) {
    Table t;
    const double first = engine::Time::time();
    t.Taps(0, 2, 5, 0.1);
    EXPECT_EQ(Table::Shown(t.panel->emojis), (std::vector<int>{1, 2, 3, 4, 5}));
    for (int slot = 1; slot <= 5; ++slot) {
        // Each later sprite lies 0.01 further along negative z, so slot 3 sits at -0.03 and no two
        // share a depth.
        EXPECT_FLOAT_EQ(Table::Z(t.panel->emojis, slot), -0.01f * slot);
        const auto p = t.panel->emojis[static_cast<size_t>(slot)]->transform()->position();
        EXPECT_LE(std::abs(p.x - 2), 0.15f + 1e-5f);
        EXPECT_FLOAT_EQ(p.y, 4.5f);
    }
    // Only about 0.4 s have passed since the first tap, so the one-second delay is still running.
    EXPECT_TRUE(t.sent.empty());
    t.h.RunFor(1.0);
    ASSERT_EQ(t.Batches(), std::vector<std::string>{"0:2:5"});
    // The delay counts from the first tap and later taps do not extend it. Two frames of slack
    // cover the clock moving in whole frames.
    EXPECT_NEAR(t.sent[0].at - first, 1.0, 2 * t.h.frameSeconds());
    // Passes when Sender is absent or null. The contains check must come first, since operator[]
    // on a mutable json object would insert the missing key.
    EXPECT_FALSE(t.sent[0].body.contains("Sender") && !t.sent[0].body["Sender"].is_null());
}

// Each case is compared twice: right after its taps, which catches batches sent without waiting,
// and after three more seconds, which catches those sent by the delay and any repeated send.
TEST(InMatchEmoji, BatchTable) {
    struct Case {
        const char* name;
        std::function<void(Table&)> taps;
        std::vector<std::string> batches;  // after everything settled
        std::vector<std::string> atOnce;   // right after the taps, before any delay
    };
    const Case cases[] = {
        {"17 fast taps: 16 at once, no delayed send",
         [](Table& t) { t.Taps(0, 1, 17, 0.01); },
         {"0:1:16"},
         {"0:1:16"}},
        {"two taps 4 s apart: two batches of one",
         [](Table& t) {
             // The first batch has long gone when the second tap comes at 4 s, so one entry is
             // there at once and the second follows after its own delay.
             t.Taps(0, 3, 1);
             t.h.RunFor(4);
             EXPECT_FLOAT_EQ(Table::Z(t.panel->emojis, 1), -0.01f);
             t.Taps(0, 3, 1);
         },
         {"0:3:1", "0:3:1"},
         {"0:3:1"}},
        {"a switch sends the open batch with its own emoji and opens a new one",
         [](Table& t) {
             // The tap on item 4 flushes the two taps on item 1 immediately as "0:1:2"; "0:4:1"
             // then waits for its own second.
             t.Taps(0, 1, 2);
             t.Taps(0, 4, 1);
         },
         {"0:1:2", "0:4:1"},
         {"0:1:2"}},
        {"the same index of another pack is another emoji",
         [](Table& t) {
             // Pack 1 has to be marked as owned after the Table has reset the flags, or its taps
             // would be ignored like those on pack 2 in the last case.
             TextChatStringe::EmojiStatus[1] = true;
             t.Taps(0, 1, 1);
             t.Taps(1, 1, 3);
         },
         {"0:1:1", "1:1:3"},
         {"0:1:1"}},
        {"an unowned pack or an item outside the catalogue sends nothing",
         [](Table& t) {
             t.Taps(2, 0, 1);
             t.Taps(0, 99, 1);
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        c.taps(t);
        EXPECT_EQ(t.Batches(), c.atOnce);
        t.h.RunFor(3);
        EXPECT_EQ(t.Batches(), c.batches);
    }
}

// The 17th tap is swallowed: 16 sprites stay visible while the batch counter is already back at 0.
// The 18th tap therefore starts a batch of one, which goes out a second later.
TEST(InMatchEmoji, SeventeenthTapShowsNothingAndTheNextTapOpensANewBatch) {
    Table t;
    t.Taps(0, 1, 17, 0.01);
    EXPECT_EQ(Table::Shown(t.panel->emojis).size(), 16u);
    EXPECT_EQ(t.panel->_counter, 0);
    t.Taps(0, 1, 1);
    t.h.RunFor(1.1);
    EXPECT_EQ(t.Batches(), (std::vector<std::string>{"0:1:16", "0:1:1"}));
}

// Watches the seat's slot counter frame by frame to recover which slots were used and when. The
// first sprite is due 1 s after the record, the others 0.5 s apart.
TEST(InMatchEmoji, ReceivedBurstsAtASeat) {
    struct Case {
        const char* name;
        int counter;
        std::vector<int> slots;  // in the order shown
    };
    std::vector<int> fifteen;
    for (int i = 1; i <= 15; ++i) fifteen.push_back(i);
    std::vector<int> clamped = fifteen;
    clamped.push_back(1);
    const Case cases[] = {
        {"five", 5, {1, 2, 3, 4, 5}},
        {"fifteen use every slot once", 15, fifteen},
        {"twenty clamped to a batch: slots 1..15, then 1", 20, clamped},
        {"forty clamped the same", 40, clamped},
        {"zero shows nothing", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        std::vector<int> order;
        std::vector<double> times;
        const double start = engine::Time::time();
        t.seat->ReceivedEmoji(Table::Record(0, 2, c.counter, "bita"));
        // One sprite per 0.5 s at most, so each change of the slot counter is one shown sprite.
        int last = t.seat->counter;
        // Twelve seconds at 60 frames a second. The longest burst has 16 sprites and ends at 1 +
        // 15 * 0.5 = 8.5 s, which leaves time for a surplus sprite to be noticed.
        for (int f = 0; f < 60 * 12; ++f) {
            t.h.RunFrame();
            if (t.seat->counter == last) continue;
            last = t.seat->counter;
            // A counter that changes to 0 has wrapped around, so it is recorded as the last slot,
            // kSlots.
            order.push_back(last == 0 ? OhterPlayerChat::kSlots : last);
            times.push_back(engine::Time::time() - start);
        }
        EXPECT_EQ(order, c.slots);
        if (!times.empty()) {
            EXPECT_NEAR(times[0], 1.0, 2 * t.h.frameSeconds());
            for (size_t i = 1; i < times.size(); ++i)
                EXPECT_NEAR(times[i] - times[i - 1], 0.5, 2 * t.h.frameSeconds());
        }
        if (c.counter == 0) {
            EXPECT_TRUE(Table::Shown(t.seat->emojis).empty());
        }
    }
}

TEST(InMatchEmoji, DisablingASeatEndsItsBurstAndHidesItsPool) {
    Table t;
    t.seat->ReceivedEmoji(Table::Record(0, 0, 10, "bita"));
    // Sprites are due at 1.0, 1.5 and 2.0 s, so three of the ten are visible at 2.1 s.
    t.h.RunFor(2.1);
    EXPECT_EQ(Table::Shown(t.seat->emojis).size(), 3u);
    t.seat->gameObject()->SetActive(false);
    t.seat->gameObject()->SetActive(true);
    // Long enough for the other seven to appear if the burst had survived the disabling. The
    // counter keeps its 3: disabling hides the sprites but does not rewind the slot.
    t.h.RunFor(5);
    EXPECT_TRUE(Table::Shown(t.seat->emojis).empty());
    EXPECT_EQ(t.seat->counter, 3);
}

// Covers a pack and an item outside the catalogue, a negative pack, text that is not JSON, and a
// field of the wrong type. Each goes through all five receivers, and none may throw or leave a
// history row.
TEST(InMatchChat, ForgedRecordsAreDropped) {
    Table t;
    const std::string records[] = {Table::Record(9, 0, 1, "bita"), Table::Record(0, 99, 1, "bita"),
                                   Table::Record(-1, 0, 1, "bita"), "not json", R"({"Pack":"x"})"};
    for (const auto& r : records) {
        SCOPED_TRACE(r);
        t.seat->ReceivedEmoji(r);
        t.seat->ReceivedText(r);
        t.seat->ReceivedSticker(r);
        t.panel->HistoryMessageReceivedText(r);
        t.panel->HistoryMessageReceivedSticker(r);
    }
    // A burst shows its first sprite only after a second, so checking the pool at once would prove
    // nothing.
    t.h.RunFor(3);
    EXPECT_TRUE(Table::Shown(t.seat->emojis).empty());
    EXPECT_FALSE(t.seat->chat->activeSelf());
    EXPECT_FALSE(t.seat->sticker->activeSelf());
    EXPECT_TRUE(t.panel->Rows().empty());
}

// The text is sent at 0 s and the sticker at 2 s, each with its own three-second timer. At 3.1 s
// the text bubble is gone and the sticker still up; at 5.1 s the sticker is gone too. The panel
// callback fires once per send, hence two toggles.
TEST(InMatchChat, OwnSendsShowAtOnceAndHideAfterThreeSeconds) {
    Table t;
    t.panel->SendText(0, 1);
    EXPECT_TRUE(t.panel->chat->activeSelf());
    EXPECT_TRUE(t.panel->chat2->activeSelf());
    EXPECT_EQ(t.panel->text->text(), "خوبی؟؟");
    t.h.RunFor(2);
    t.panel->SendSticker(0, 2);  // the sticker hides the interface bubble only
    EXPECT_TRUE(t.panel->sticker->activeSelf());
    EXPECT_TRUE(t.panel->chat->activeSelf());
    EXPECT_FALSE(t.panel->chat2->activeSelf());
    t.h.RunFor(1.1);
    EXPECT_FALSE(t.panel->chat->activeSelf());
    EXPECT_TRUE(t.panel->sticker->activeSelf());
    t.h.RunFor(2);
    EXPECT_FALSE(t.panel->sticker->activeSelf());
    EXPECT_EQ(t.toggles, 2);
    ASSERT_EQ(t.sent.size(), 2u);
    EXPECT_EQ(t.sent[0].op, 21);
    EXPECT_EQ(t.sent[0].body, json::parse(R"({"Pack":0,"index":1,"Counter":0})"));
    EXPECT_EQ(t.sent[1].op, 23);
}

// An accepted line is sent raw, clears the field and shows in the own bubble inside noparse tags,
// so typed markup such as "<b>" appears as text. A refused line sends nothing and opens no bubble.
TEST(InMatchChat, TypedLines) {
    struct Case {
        const char* name;
        std::string typed;
        bool owned;
        std::string wire;  // "" = nothing sent
    };
    const Case cases[] = {
        {"a line", "salam <b>", true, "salam <b>"},
        {"empty", "", true, ""},
        {"control characters only", "\x01\x02", true, ""},
        {"not owned", "salam", false, ""},
        {"over the limit: cut to 256 code points", std::string(300, 'a'), true,
         std::string(256, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        // Set after the Table is built, because its constructor resets the catalogue's static
        // state.
        TextChatStringe::typeStatus = c.owned;
        t.panel->input->SetText(c.typed);
        t.panel->SendTextInput();
        t.h.RunFrames(2);
        if (c.wire.empty()) {
            EXPECT_TRUE(t.sent.empty());
            EXPECT_FALSE(t.panel->chat->activeSelf());
            continue;
        }
        ASSERT_EQ(t.sent.size(), 1u);
        EXPECT_EQ(t.sent[0].op, 22);
        EXPECT_EQ(t.sent[0].body["Text"], c.wire);
        EXPECT_EQ(t.panel->input->text(), "");
        EXPECT_TRUE(t.panel->chat->activeSelf());
        EXPECT_EQ(t.panel->text->text(), "<noparse>" + c.wire + "</noparse>");
    }
}

// The sticker from 0 s outlives the quick text at 1 s and ends on its own timer, so at 3.1 s only
// the text is left. A typed line behaves differently from a quick text: it removes a running
// sticker immediately.
TEST(InMatchChat, SeatBubblesAndStickers) {
    Table t;
    t.seat->ReceivedSticker(Table::Record(0, 1, 0, "bita"));
    t.h.RunFor(1);
    t.seat->ReceivedText(Table::Record(1, 0, 0, "bita"));  // the sticker stays
    EXPECT_TRUE(t.seat->sticker->activeSelf());
    EXPECT_EQ(t.seat->text->text(), TextChatStringe::packs[1][0]);
    t.h.RunFor(2.1);
    EXPECT_FALSE(t.seat->sticker->activeSelf());  // its own timer
    EXPECT_TRUE(t.seat->chat->activeSelf());
    t.seat->ReceivedSticker(Table::Record(0, 1, 0, "bita"));
    t.seat->ReceivedTextInput(R"({"Text":"<color=red>hi","Sender":"bita"})");
    EXPECT_FALSE(t.seat->sticker->activeSelf());  // a typed line hides it at once
    EXPECT_EQ(t.seat->text2->text(), "<noparse><color=red>hi</noparse>");
}

TEST(InMatchChat, HistoryRowsAndOwnEchoes) {
    Table t;
    std::vector<std::string> avatars;
    auto& link = InMatchChatLink::Current();
    // Maps sender names to seats; a name outside the match gives no seat.
    link.seatOf = [](const std::string& u) -> std::optional<int> {
        if (u == "me") return 0;
        if (u == "bita") return 1;
        return std::nullopt;
    };
    // Seat 0 answers with a name that is no catalogue picture, to show that such a row falls back
    // to "BoyJean". Seat 1 has that picture anyway, so all four rows expect the same name.
    link.seatAvatar = [](int seat) { return seat == 0 ? std::string("x") : "BoyJean"; };
    link.setAvatar = [&](engine::GameObject&, const std::string& a) { avatars.push_back(a); };
    t.panel->HistoryMessageReceivedTextMy(Table::Record(0, 0, 0, "me"));
    EXPECT_FALSE(t.panel->chat->activeSelf());  // the own bubbles are not restarted
    t.panel->HistoryMessageReceivedText(Table::Record(0, 5, 0, "bita"));
    t.panel->HistoryMessageReceivedTextInput(R"({"Text":"a <b>line</b>","Sender":"bita"})");
    t.panel->HistoryMessageReceivedStickerMy(Table::Record(0, 3, 0, "me"));
    const auto rows = t.panel->Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->line, "سلام");
    EXPECT_EQ(rows[1]->line, "ها ها ها");
    // A quick text row leaves the username empty; only the typed line's row below names its
    // sender.
    EXPECT_EQ(rows[1]->username, "");
    EXPECT_EQ(rows[2]->line, "a <b>line</b>");
    // The row keeps the raw line apart from the label, so a report can quote it without the
    // noparse tags.
    EXPECT_EQ(rows[2]->text->text(), "<noparse>a <b>line</b></noparse>");
    EXPECT_EQ(rows[2]->username, "bita");
    EXPECT_TRUE(rows[3]->sticker->gameObject()->activeSelf());
    // "x" names no catalogue picture.
    EXPECT_EQ(avatars, (std::vector<std::string>{"BoyJean", "BoyJean", "BoyJean", "BoyJean"}));
}

// The report text is built from the row last opened: the second ShowReport replaces the first. For
// a quick text the name stays blank because its row holds none.
TEST(InMatchChat, ReportTexts) {
    Table t;
    t.panel->HistoryMessageReceivedText(Table::Record(0, 5, 0, "bita"));
    t.panel->HistoryMessageReceivedTextInput(R"({"Text":"bad words","Sender":"bita"})");
    const auto rows = t.panel->Rows();
    rows[0]->ShowReport();
    EXPECT_TRUE(t.panel->reportObj->activeSelf());
    EXPECT_EQ(t.panel->ReportMessage(), "username : \n text reported : ها ها ها");
    rows[1]->ShowReport();
    EXPECT_EQ(t.panel->ReportMessage(), "username : bita\n text reported : bad words");
}

TEST(InMatchChat, FailedReportShowsTheErrorAndSuccessDoesNot) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "delivered");
        Table t;
        int errors = 0;
        std::vector<std::string> bodies;
        auto& link = InMatchChatLink::Current();
        link.showError = [&] { ++errors; };
        // The failure arrives as a faulted task, not as an exception thrown by the call, so the
        // panel has to observe the task's outcome to show the error.
        link.report = [&](std::string body) -> engine::Task<void> {
            bodies.push_back(body);
            if (fails)
                return engine::FromException<void>(
                    std::make_exception_ptr(std::runtime_error("write failed")));
            return engine::CompletedTask();
        };
        t.panel->ShowReport(1, 2, "line", "bita");
        t.panel->SendReport();
        // Gives the code waiting on the report task frames in which to finish. The box is closed
        // in both outcomes, and only the error callback tells them apart.
        t.h.RunFrames(2);
        EXPECT_FALSE(t.panel->reportObj->activeSelf());
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(json::parse(bodies[0])["message"], "username : bita\n text reported : line");
        EXPECT_EQ(errors, fails ? 1 : 0);
    }
}

}  // namespace
}  // namespace forest
