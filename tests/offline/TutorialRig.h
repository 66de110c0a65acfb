/*
 * Puts the real dialog and step script on a small object tree and records what they ask of the
 * board and the server. A test builds the rig, calls Open, then alternates between tapping
 * handlers and running the harness; the script's calls pass through the TutorialBoard overrides
 * into one list of stamped strings, which the test compares whole. Mark sets the zero point of
 * those stamps and empties the list. Saved progress, analytics and language are global state that
 * the constructor sets, so progress must be chosen there, before Open.
 */
#pragma once
// The tutorial board without the board: the dialog and the step script on an inactive "GameT"
// root, with a board link and a server that record what they are asked, each call stamped
// with the virtual time. Construct it first in a test (it owns the harness); Open() activates
// the root, which starts the dialog.
#include <spdlog/sinks/base_sink.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/TutorialTiles.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/RtlText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Typewriter.h"
#include "offline/DialogManager.h"
#include "offline/TutorialManager.h"
#include "offline/TutorialServer.h"
#include "platform/Analytics.h"
#include "testkit/Harness.h"

namespace forest::testing {

// "<seconds> <call>", seconds since the clock's mark, to a tenth.
class StampedCalls {
  public:
    std::vector<std::string> calls;
    double mark = 0;
    void Add(const std::string& call) {
        // Rounding to a tenth hides the frame step: a call 5.503 s after the mark is stamped 5.5.
        const double t = std::round((engine::Time::time() - mark) * 10.0) / 10.0;
        std::string s = std::to_string(t);
        // std::to_string writes six decimals, so 5.5 arrives as "5.500000" and is cut to "5.5".
        // For 10 the cut stops at the point, "10.", which keeps the zero of the whole number, and
        // the next line drops the point.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        calls.push_back(s + " " + call);
    }
    void Mark() {
        mark = engine::Time::time();
        calls.clear();
    }
};

// Joins tile numbers with commas and no spaces: {6, 18} gives "6,18", and an empty list gives an
// empty string.
inline std::string Ids(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) {
        if (!s.empty()) s += ",";
        s += std::to_string(id);
    }
    return s;
}

// Every override only writes a line and returns. Nothing moves and nothing reports back, so the
// times in the list come from the script's own waits.
class RecordingTutorialBoard final : public TutorialBoard, public StampedCalls {
  public:
    void SetSound() override { Add("SetSound"); }
    void CallBackDice(int d1, int d2) override {
        Add("Dice " + std::to_string(d1) + "," + std::to_string(d2));
    }
    void DiceRollTutorial() override { Add("Roll"); }
    void StartGameTutorial() override { Add("Deal"); }
    void Walk(int target, std::vector<int> ids) override {
        Add("Walk " + std::to_string(target) + " " + Ids(ids));
    }
    void OpponentWalk(int target, std::vector<int> ids) override {
        Add("OpponentWalk " + std::to_string(target) + " " + Ids(ids));
    }
    void Jump(int target) override { Add("Jump " + std::to_string(target)); }
    void ShowOpponent() override { Add("ShowOpponent"); }
    void SetTappable(int tile, bool on) override {
        Add(std::string(on ? "On " : "Off ") + std::to_string(tile));
    }
    void SetTreeAndKeyTiles(bool on) override { Add(on ? "TreesOn" : "TreesOff"); }
    void SetGuessMode(bool on) override { Add(on ? "GuessModeOn" : "GuessModeOff"); }
    void GuessMyTutorial() override { Add("Guess"); }
    void ShowTurnBanner(bool shown) override { Add(shown ? "Banner" : "NoBanner"); }
    void StartCardGenerate() override { Add("Deck"); }
    void HideCurrentCard() override { Add("HideCard"); }
    // The position is dropped; tests can see that the script zoomed in, but not where.
    void ZoomIn(const engine::Vector3&) override { Add("ZoomIn"); }
    void ZoomOut() override { Add("ZoomOut"); }
};

// Records each status; fails every call while `fail` is set.
class RecordingTutorialServer final : public TutorialServer {
  public:
    std::vector<std::string> statuses;
    bool fail = false;
    // The co_return makes this a coroutine, so the throw ends up in the task's promise and not in
    // the caller's stack at the call. The status is noted first, which lets a test count refused
    // calls too.
    engine::Task<void> TutorialSet(std::string status) override {
        statuses.push_back(status);
        if (fail) throw std::runtime_error("no network");
        co_return;
    }
};

// Keeps log messages as plain strings. The spdlog base class holds its mutex around sink_it_, so
// messages from several threads can't corrupt the list.
class LogLines : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> lines;
    bool Has(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view into the logger's buffer, valid only during this call, so the text
        // is copied. It is the bare message, without the time or level a pattern would add.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

// The text of line i: "p<i>" or "e<i>" and sixty dots, two seconds of typing.
inline std::string LineText(char language, std::size_t i) {
    return language + std::to_string(i) + std::string(60, '.');
}
// A line list, one speaker per line.
inline std::vector<DialogObj> Lines(const std::vector<std::string>& speakers) {
    std::vector<DialogObj> out;
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        out.push_back({LineText('p', i), LineText('e', i), speakers[i]});
    }
    return out;
}

// Members are destroyed in reverse order, so the harness, declared first, outlives the board and
// the server. The three pointers refer to engine objects and are not deleted here. The script
// keeps a lambda holding this rig's address, so a rig must stay where it was built.
struct TutorialRig {
    testkit::Harness harness{0.01};  // short frames keep the stamps to a tenth
    RecordingTutorialBoard board;
    RecordingTutorialServer server;
    engine::GameObject* root = nullptr;
    DialogManager* dialog = nullptr;
    TutorialManager* script = nullptr;
    int reloads = 0;

    static engine::GameObject* Object(const char* name, engine::GameObject* parent,
                                      bool active = false) {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (parent) o->transform()->SetParent(parent->transform());
        o->SetActive(active);
        return o;
    }

    explicit TutorialRig(std::vector<DialogObj> lines, int progress = 0) {
        platform::Analytics::Clear();
        engine::Localization::SetLanguage("English");
        engine::Prefs::SetInt("Tutorial", progress);
        root = Object("GameT", nullptr);
        script = root->AddComponent<TutorialManager>();
        dialog = root->AddComponent<DialogManager>();
        dialog->dialog = std::move(lines);
        // One label per speaker. The typewriter sits on the same object as the text, which is
        // where Writer looks for it.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* label = Object("Label", root, true);
            dialog->text[static_cast<std::size_t>(i)] =
                engine::Ref<engine::RtlText>(label->AddComponent<engine::RtlText>());
            label->AddComponent<engine::Typewriter>();
        }
        // The list holds the addresses of the fields, so the loop fills the fields themselves.
        // Each gets an inactive object of its own; when a test finds one active, the code under
        // test switched it on.
        for (auto* p :
             {&dialog->king, &dialog->princes, &dialog->red, &dialog->blue, &dialog->bigSkip}) {
            *p = engine::Ref<engine::GameObject>(Object("Shown", root));
        }
        for (auto* p : {&script->qustion, &script->finish, &script->profilePlayer,
                        &script->firstDice, &script->dice, &script->dice2, &script->arrowStepMove1,
                        &script->arrowStepMove2, &script->arrowStepMove3, &script->fingerForCard}) {
            *p = engine::Ref<engine::GameObject>(Object("Shown", root));
        }
        script->tileStep1 = {2, 3, 4, 5};
        script->tileStep2 = {6, 18};
        script->tileStep2Opp = {6};
        script->tileStep3Opp = {21};
        TutorialTiles tiles;
        tiles.pathDouble = 48;
        tiles.path1 = 40;
        tiles.path2 = 46;
        // The player's walks serve steps 1, 2, 4 and 5 in turn; step 3 is the jump to pathDouble,
        // 48, and uses none. The opponent's first two walks are played in step 2 and the last two
        // in step 3. In each list the last tile is the target of the walk, such as 40 in the
        // third.
        tiles.playerWalks = {
            {1, 2, 3, 4, 5}, {6, 18}, {49, 50, 51, 36, 37, 40}, {41, 43, 44, 45, 47, 46}};
        tiles.opponentWalks = {{1, 2, 3, 4, 5}, {6}, {18}, {19, 20, 21}};
        script->SetTiles(tiles);
        script->Bind(&board, &server);
        // Counts the reloads in place of loading a scene, so the test's objects stay alive for the
        // checks.
        script->reloadStartScene = [this] { ++reloads; };
    }

    // The language is shared by the whole process and the constructor switched it to English; this
    // sets Persian for the tests that run next.
    ~TutorialRig() { engine::Localization::SetLanguage(engine::Localization::kPersian); }

    void Open() {
        // Marked before activation, so calls made while the objects start are stamped from 0.
        board.Mark();
        root->SetActive(true);
    }
    engine::Typewriter& Writer(int speaker) const {
        return *dialog->text[static_cast<std::size_t>(speaker)]
                    ->gameObject()
                    ->GetComponent<engine::Typewriter>();
    }
    std::string Label(int speaker) const {
        return dialog->text[static_cast<std::size_t>(speaker)]->text();
    }
    // The portraits shown, as "k", "p", "r", "b" in speaker order.
    std::string Portraits() const {
        std::string s;
        const char* names = "kprb";
        for (int i = 0; i < 4; ++i) {
            // Index i picks both the portrait and its letter, so king and red shown together give
            // "kr".
            if (dialog->Portrait(i)->activeSelf()) s += names[i];
        }
        return s;
    }
    // Finishes any typing and taps on.
    void TapThrough() {
        dialog->Skip();
        harness.RunFor(1.1);
    }
    // A tap on a tutorial object with this step.
    void TapTile(int step) {
        // A new tile for each tap: a used one has step 0 and would be refused.
        engine::GameObject* o = Object("Tile", root, true);
        auto* tile = o->AddComponent<ButtonTile>();
        tile->step = step;
        tile->OnMouseDown();
    }
};

}  // namespace forest::testing
