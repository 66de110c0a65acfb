/*
 * Checks the player panel (Profile) and the score board (RankInGameManager) by running them on
 * simulated time. MakePanel assembles a panel from bare engine objects, the tests drive it through
 * calls such as StartTimer or TurnPass, and the outcome is read from its public fields and from
 * the audio play log. For the score board, RankRig connects a manager to a match state and a
 * recording outbox, so that a request appears as an outbox entry and an arriving record as rows in
 * the hierarchy. The play log and the language are global, so tests that count sounds clear the
 * log first.
 */
#include "board/Profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardState.h"
#include "board/RankInGameManager.h"
#include "board/TurnRig.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"

namespace forest {
namespace {

// Builds the children a Profile refers to, since no scene supplies them here. The two audio
// sources are added in a fixed order, beep then miss, ahead of the Profile itself. The three label
// colours are all different, so a test can tell from the colour alone which label was recognised.
Profile* MakePanel(bool local = false) {
    engine::GameObject* o = engine::GameObject::Create("Panel");
    for (const char* clip : {"beep", "miss"}) {
        o->AddComponent<engine::AudioSource>()->clip =
            std::make_shared<engine::AudioClip>(engine::AudioClip{clip, 1, ""});
    }
    Profile* p = o->AddComponent<Profile>();
    for (auto& f : p->fault)
        f = engine::Ref<engine::GameObject>(engine::GameObject::Create("Mark"));
    p->textInfoObject = engine::Ref<engine::GameObject>(engine::GameObject::Create("Label"));
    p->textInfoObject->SetActive(false);
    p->player = local;
    p->aval = engine::Color::Green();
    p->dovom = engine::Color::Blue();
    p->ban = engine::Color::Red();
    return p;
}

// Counts log entries by clip name over all sources, whichever panel played them. The count is
// therefore only meaningful after ClearLog at the start of the test.
int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioSource::playLog()) n += p.clip == clip;
    return n;
}

TEST(PanelTimer, CountsDownWholeSecondsAndBeepsOnceAtThree) {
    testkit::Harness harness;
    Profile* panel = MakePanel();
    engine::AudioSource::ClearLog();
    // The checks sit just beside the second boundaries. After 1.01 s the text is 18, after 16.01 s
    // it is 19 - 16 = 3 and the beep has sounded, at 18.91 s the timer is still shown, and at
    // 19.11 s it is gone. The second beep count proves that 2 and 1 stay silent.
    panel->StartTimer(19);
    EXPECT_EQ(panel->timer, "19");
    EXPECT_TRUE(panel->timerRingShown);
    harness.RunFor(1.01);
    EXPECT_EQ(panel->timer, "18");
    harness.RunFor(15);
    EXPECT_EQ(panel->timer, "3");
    EXPECT_EQ(Plays("beep"), 1);
    harness.RunFor(2.9);
    EXPECT_TRUE(panel->timerShow);
    harness.RunFor(0.2);
    EXPECT_FALSE(panel->timerShow);
    EXPECT_FALSE(panel->timerRingShown);
    EXPECT_EQ(Plays("beep"), 1);
}

TEST(PanelTimer, ARestartMidCountStartsAgainFromTheNewValue) {
    testkit::Harness harness;
    Profile* panel = MakePanel();
    panel->StartTimer(19);
    // Five whole seconds have passed, so the text is 19 - 5 = 14, and the ring is at roughly
    // 14/19, below 0.8. The restart must bring both back to full at once, without waiting for a
    // frame.
    harness.RunFor(5.5);
    EXPECT_EQ(panel->timer, "14");
    EXPECT_LT(panel->timerFill, 0.8f);
    panel->StartTimer(20);
    EXPECT_EQ(panel->timer, "20");
    EXPECT_FLOAT_EQ(panel->timerFill, 1);
    harness.RunFor(1.01);
    EXPECT_EQ(panel->timer, "19");
    // Ending the timer freezes the text at its last value and zeroes the counter. The two further
    // seconds would show 17 if the old countdown were still running.
    panel->EndTimer();
    harness.RunFor(2);
    EXPECT_EQ(panel->timer, "19");
    EXPECT_EQ(panel->timerCounter, 0);
}

TEST(PanelMarks, MissMarksFollowThePassesLeftAndSoundOnEachChange) {
    testing::TurnRig rig;  // the local panel reaches the tips through its controller
    Profile* panel = MakePanel(true);
    panel->controller = engine::Ref<move>(rig.controller);
    engine::AudioSource::ClearLog();
    auto shown = [&] {
        std::vector<bool> s;
        for (auto& f : panel->fault) s.push_back(f->activeSelf());
        return s;
    };
    // Three passes is the full count, so this call changes nothing and must stay silent. From here
    // the sound count follows real changes: 2, 1 and 0 add one each, while the repeated 2 and the
    // rejected 7 add none, which gives 3 at the end.
    panel->TurnPass(3);
    EXPECT_EQ(Plays("miss"), 0);
    panel->TurnPass(2);
    // Mark i is lit while i is below the number of passes left, so 2 passes light marks 0 and 1.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Plays("miss"), 1);
    EXPECT_TRUE(rig.controller->arrowLose->activeSelf());
    panel->TurnPass(2);
    EXPECT_EQ(Plays("miss"), 1);
    panel->TurnPass(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(rig.controller->arrowDice->activeSelf());
    panel->TurnPass(7);  // outside 0..3: unchanged
    EXPECT_EQ(panel->turnPass, 1);
    panel->TurnPass(0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Plays("miss"), 3);
    panel->ProfileManagerReset();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(panel->turnPass, 3);
}

TEST(PanelLabel, TheFirstLabelStaysAndEnglishShowsItsWords) {
    testkit::Harness harness;
    const struct {
        const char* language;
        const char* label;
        const char* text;
        engine::Color color;
    } cases[] = {
        {"English", kLabelSecond, "2st", engine::Color::Blue()},
        {"English", kLabelKicked, "kicked", engine::Color::Red()},
        {"English", kLabelLeft, "Out", engine::Color::White()},
        {"Persian", kLabelFirst, kLabelFirst, engine::Color::Green()},
        {"English", "anything", "anything", engine::Color::White()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Localization::SetLanguage(c.language);
        // A fresh panel is needed for each case because a panel keeps the first label it is given;
        // the second SetTextInfo below shows that by leaving the text alone.
        Profile* panel = MakePanel();
        panel->SetTextInfo(c.label);
        EXPECT_EQ(panel->textInfo, c.text);
        EXPECT_EQ(panel->textInfoColor, c.color);
        panel->SetTextInfo(kLabelFirst);
        EXPECT_EQ(panel->textInfo, c.text);
    }
    // The language outlives this test, so it is set to Persian again for whatever runs next in the
    // process.
    engine::Localization::SetLanguage("Persian");
}

TEST(PanelName, GoldNameWhileItsTimeIsAhead) {
    testkit::Harness harness;
    // The cases lie one unit either side of this moment, and one lies exactly on it. Equality
    // gives no gold, so the end time is exclusive. Metadata without the key, or that does not
    // parse, must give the ordinary colour and still show the name.
    const double now = 1767225600000.0;
    const struct {
        const char* name;
        std::string metadata;
        bool gold;
    } cases[] = {{"future", R"({"goldName": 1767225600001})", true},
                 {"past", R"({"goldName": 1767225599999})", false},
                 {"equal", R"({"goldName": 1767225600000})", false},
                 {"absent", R"({"MoneyWins": 3})", false},
                 {"not JSON", "{", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Profile* panel = MakePanel();
        panel->SetName("", "sara", "id-1", c.metadata, now);
        EXPECT_EQ(panel->shownName, "sara");
        EXPECT_EQ(panel->nameColor == panel->gold, c.gold);
    }
}

// Member order matters: the harness is constructed first and destroyed last, so the engine objects
// are created while it exists, and the outbox outlives the match that holds a pointer to it.
struct RankRig {
    testkit::Harness harness;
    testing::RecordingOutbox outbox;
    BoardState match;
    RankInGameManager* rank = nullptr;
    std::vector<Profile*> panels;

    RankRig() {
        MatchState m;
        m.Pos = {"ali", "sara", "reza"};
        match.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
        match.SetOutbox(&outbox);
        engine::GameObject* board = engine::GameObject::Create("RankPanel");
        board->SetActive(false);
        rank = engine::GameObject::Create("Rank")->AddComponent<RankInGameManager>();
        rank->rankPanel = engine::Ref<engine::GameObject>(board);
        rank->Bind(&match);
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* row = engine::GameObject::Create("Row", board->transform());
            auto* r = row->AddComponent<RankInGameObj>();
            r->kick = engine::Ref<engine::GameObject>(engine::GameObject::Create("Kick"));
            r->exit = engine::Ref<engine::GameObject>(engine::GameObject::Create("Exit"));
            rank->players.emplace_back(r);
            Profile* p = MakePanel();
            panels.push_back(p);
            rank->playersProfile.emplace_back(p);
            // Only the first three panels are seats, in the same order as Pos, so the record name
            // "ali" maps to panels[0] and is shown as "Ali". The other rows have no seat and fall
            // back to the name in the record.
            if (i < 3) rank->seatPanels.emplace_back(p);
        }
        rank->ResetRank();
        panels[0]->shownName = "Ali";
        panels[1]->shownName = "Sara";
        panels[2]->shownName = "Reza";
    }
    // Reads the rows in hierarchy order instead of from rank->players, because sorting moves the
    // row objects while players stays indexed by record key. Inactive rows are left out, so an
    // empty result means that nothing is shown.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (engine::GameObject* go : rank->rankPanel->Hierarchy(false)) {
            if (auto* r = go->GetComponent<RankInGameObj>()) names.push_back(r->playerName);
        }
        return names;
    }
};

TEST(ScoreBoard, OneRequestPerFiveSeconds) {
    RankRig rig;
    // Starts well past five seconds, so the first request cannot be held back by a wait counted
    // from time zero. The third call comes 4.9 s after the first and is dropped; the fourth comes
    // at 5.1 s and goes out.
    rig.harness.RunFor(6);
    rig.rank->GetRank();
    rig.rank->GetRank();
    rig.harness.RunFor(4.9);
    rig.rank->GetRank();
    EXPECT_EQ(rig.outbox.sends, std::vector<std::string>{"rank"});
    rig.harness.RunFor(0.2);
    rig.rank->GetRank();
    EXPECT_EQ(rig.outbox.sends, (std::vector<std::string>{"rank", "rank"}));
}

TEST(ScoreBoard, RowsBestFirstWithMarkedPlayersLast) {
    RankRig rig;
    RankRecord r;
    r[0] = {"ali", 0, 2, 1, 0, 0};
    r[1] = {"sara", 3, 2, 1, 0, 0};    // same right guesses as ali, more captures
    r[2] = {"reza", 9, 5, 0, 0, 1};    // best counts, but left the match
    r[3] = {"guest7", 0, 2, 0, 0, 0};  // seated nowhere: the record's name
    r[4] = {"omid", 0, 2, 0, 1, 0};    // fewer wrong guesses than ali; the panel has no passes
    rig.panels[4]->turnPass = 0;
    rig.rank->ReceivedRank(r);
    EXPECT_TRUE(rig.rank->rankPanel->activeSelf());
    // Sara, guest7 and Ali tie on 2 right guesses. Sara leads with 3 captures, and guest7 beats
    // Ali with 0 wrong guesses against 1. Reza and omid are marked and come last, still ordered by
    // their counts, 5 right guesses before 2.
    EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"Sara", "guest7", "Ali", "Reza", "omid"}));
    EXPECT_TRUE(rig.rank->players[2]->exitBool);
    EXPECT_TRUE(rig.rank->players[4]->kickBool);
    EXPECT_EQ(rig.rank->players[1]->kickPlayer, "3");

    // The kick is given by record name and must survive the arrival of the same record. Sara now
    // joins the marked group: behind Reza, who has more right guesses, and ahead of omid, who ties
    // on those but has no captures.
    rig.rank->KickPlayer("sara");
    rig.rank->ReceivedRank(r);
    EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"guest7", "Ali", "Reza", "Sara", "omid"}));
    rig.rank->ResetRank();
    EXPECT_TRUE(rig.Shown().empty());
    EXPECT_FALSE(rig.rank->players[1]->kickBool);
}

}  // namespace
}  // namespace forest
