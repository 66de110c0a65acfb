/*
 * Runs the tutorial dialog as a small state machine kept in lastString, lastSpeaker and _skip. A
 * tap enters through Skip: Advance decides whether it counts, then RunCurrent either starts a
 * delayed line or hands a hook to ActiveSteps. Typing a line sets _skip again, so between two
 * lines taps have no effect. The numbered Step methods jump straight to a king's line through
 * FixedLine, and later taps go on from there.
 */
#include "offline/DialogManager.h"

#include "core/TutorialProgress.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Typewriter.h"
#include "offline/TutorialManager.h"

namespace forest {
namespace {

// An unset reference is skipped, so callers need not check the scene's wiring.
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The line at which the player's profile comes in.
constexpr int kProfileLine = 28;
// The line the resumed tutorial stands on (its hook "step2" brings the first dice).
constexpr int kResumeLine = 5;

}  // namespace

// --- DialogLines -----------------------------------------------------------------------------

engine::Ref<engine::GameObject>& DialogLines::Portrait(int speaker) {
    // Every index outside 1 to 3 gives the king, not only 0, so a caller must rule out -1 itself,
    // as ActiveSpeaker does.
    switch (speaker) {
        case 1:
            return princes;
        case 2:
            return red;
        case 3:
            return blue;
        default:
            return king;
    }
}

void DialogLines::HidePortraits() {
    for (int i = 0; i < 4; ++i) Show(Portrait(i), false);
}

void DialogLines::ActiveSpeaker(const std::string& speaker) {
    HidePortraits();
    const int index = SpeakerIndex(speaker);
    // An unknown name leaves all portraits hidden and lastSpeaker unchanged, so the next line is
    // typed in the previous speaker's label.
    if (index < 0) return;
    Show(Portrait(index), true);
    lastSpeaker = index;
}

void DialogLines::ClearLabel(int speaker) {
    if (speaker < 0 || speaker > 3) return;
    if (auto& label = text[static_cast<std::size_t>(speaker)]) label->SetText("");
}

// Looks only at the label of lastSpeaker; a missing label or typewriter counts as not typing.
bool DialogLines::Typing() const {
    if (lastSpeaker < 0 || lastSpeaker > 3) return false;
    const auto& label = text[static_cast<std::size_t>(lastSpeaker)];
    const auto* writer = label ? label->gameObject()->GetComponent<engine::Typewriter>() : nullptr;
    return writer && writer->isTyping();
}

void DialogLines::TypeLine(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dialog.size()) {
        engine::log().error("dialog: no line {} (the list has {})", index, dialog.size());
        return;
    }
    const DialogObj& line = dialog[static_cast<std::size_t>(index)];
    if (lastSpeaker < 0 || lastSpeaker > 3) return;
    auto& label = text[static_cast<std::size_t>(lastSpeaker)];
    auto* writer = label ? label->gameObject()->GetComponent<engine::Typewriter>() : nullptr;
    if (!writer) {
        engine::log().error("dialog: label {} has no typewriter", lastSpeaker);
        return;
    }
    writer->Type(engine::Localization::IsPersian() ? line.Dialog : line.DialogEn);
    // Set only once typing has begun; the early returns above leave it as it was.
    _skip = true;
}

// A line that is still typing needs two taps. With lastString 3, the first tap completes the text
// and returns false, leaving _skip true; the second clears _skip, moves lastString to 4 and
// returns true.
bool DialogLines::Advance() {
    if (!_skip) return false;
    if (Typing()) {
        auto& label = text[static_cast<std::size_t>(lastSpeaker)];
        // No null checks are needed here: Typing() is true only when the index is in range and
        // both label and typewriter exist.
        label->gameObject()->GetComponent<engine::Typewriter>()->Complete();
        return false;
    }
    // Cleared before the next line is due, so taps during the one-second wait of ShowLate cannot
    // skip a line.
    _skip = false;
    ++lastString;
    return true;
}

void DialogLines::RunCurrent(engine::Behaviour& host) {
    // Past the last line the tap ends here: nothing is typed and taps wait for the script.
    if (lastString < 0 || static_cast<std::size_t>(lastString) >= dialog.size()) return;
    const DialogObj& line = dialog[static_cast<std::size_t>(lastString)];
    if (IsHook(line)) {
        // Taps wait (no _skip) until the script types a line.
        ActiveSteps(line.Speaker);
        ClearLabel(lastSpeaker);
        return;
    }
    // The speaker also counts as changed after a hook, because the hook's Speaker is its step
    // name. In king, step4, king the second king line therefore brings back the portrait that
    // ActiveSteps hid. The test for 0 comes first so that index -1 is never read.
    const bool changed =
        lastString == 0 || dialog[static_cast<std::size_t>(lastString) - 1].Speaker != line.Speaker;
    // Must come before ActiveSpeaker, which moves lastSpeaker on and would leave the old speaker's
    // text standing.
    ClearLabel(lastSpeaker);
    if (changed) ActiveSpeaker(line.Speaker);
    host.StartCoroutine(ShowLate(lastString));
}

// The index is fixed when the wait starts, but the label is picked from lastSpeaker when it ends.
engine::Routine DialogLines::ShowLate(int index) {
    co_await engine::WaitForSeconds(1);
    TypeLine(index);
}

// --- DialogManager ---------------------------------------------------------------------------

void DialogManager::OnEnable() {
    // Enabling the object again does not restart the dialog.
    if (opened_) return;
    opened_ = true;
    StartCoroutine(Opening());
}

engine::Routine DialogManager::Opening() {
    auto* script = TutorialManager::Instance();
    if (script && script->board()) script->board()->SetSound();
    const int progress = TutorialValue();
    if (progress == static_cast<int>(TutorialProgress::NotStarted)) {
        Show(bigSkip, true);
        Show(king, true);
        co_await engine::WaitForSeconds(1);
        lastString = 0;
        lastSpeaker = 0;
        ClearLabel(0);
        TypeLine(0);
    } else if (progress == static_cast<int>(TutorialProgress::FirstDice)) {
        // Nothing is typed on resuming; the position is set and the hook is run directly, so _skip
        // stays false until a line is typed.
        lastString = kResumeLine;
        lastSpeaker = 0;
        ActiveSteps("step2");
    }
}

void DialogManager::Skip() {
    if (!Advance()) return;
    if (lastString == kProfileLine) {
        if (auto* script = TutorialManager::Instance()) Show(script->profilePlayer, true);
    }
    RunCurrent(*this);
}

// Portraits go first, whatever the hook, and a hook with no branch below does nothing more. Since
// RunCurrent starts no line after a hook, the dialog goes on only when something else types one.
void DialogManager::ActiveSteps(const std::string& hook) {
    HidePortraits();
    auto* script = TutorialManager::Instance();
    if (!script) {
        engine::log().error("dialog hook \"{}\": no step script in the scene", hook);
        return;
    }
    if (hook == "step1") {
        Show(bigSkip, false);
        Show(script->qustion, true);
    } else if (hook == "step2") {
        SetTutorialProgress(TutorialProgress::FirstDice);
        Show(script->qustion, false);
        Show(script->firstDice, true);
    } else if (hook == "step3") {
        Show(script->arrowStepMove1, true);
        script->useTile = true;
    } else if (hook == "step4") {
        Show(king, false);
    } else if (hook == "step5") {
        script->Step8();
    } else if (hook == "step6") {
        script->FinishTutorial();
    } else if (hook == "step44") {
        Show(bigSkip, false);
        script->Step7();
    }
}

void DialogManager::FixedLine(int line) {
    lastString = line;
    Show(king, true);
    lastSpeaker = 0;
    ClearLabel(0);
    TypeLine(line);
}

void DialogManager::Step10() {
    FixedLine(4);
    if (auto* script = TutorialManager::Instance()) script->useTile = true;
}

void DialogManager::Step6() {
    FixedLine(6);
    Show(bigSkip, true);
}

void DialogManager::Step22() {
    FixedLine(8);
}

void DialogManager::Step8() {
    // A call while a line is being typed is dropped whole, so neither the text restarts nor the
    // arrow and useTile change.
    if (Typing()) return;
    FixedLine(10);
    if (auto* script = TutorialManager::Instance()) {
        Show(script->arrowStepMove1, true);
        script->useTile = true;
    }
}

void DialogManager::Step14() {
    FixedLine(14);
}

// The same line as Step8, but without its typing check, arrow or useTile.
void DialogManager::Step27() {
    FixedLine(10);
}

}  // namespace forest
