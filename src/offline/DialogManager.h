#pragma once
// The tutorial match's dialog: numbered lines spoken by four speakers, typed letter by letter,
// advanced by taps; at a hook line control goes to the step script, and the dialog waits until
// the script types a line again. Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "offline/DialogObj.h"

namespace forest {

// The shared part of the match's and the lobby's dialogs: lines, labels, portraits, typing.
class DialogLines {
  public:
    std::vector<DialogObj> dialog;
    // One label per speaker (king, princes, red, blue), each with a Typewriter on its object.
    std::array<engine::Ref<engine::RtlText>, 4> text;
    engine::Ref<engine::GameObject> king, princes, red, blue;
    bool _skip = false;
    int lastString = 0;
    int lastSpeaker = 0;

    // Hides the four portraits; shows the named one and takes its index (another name: none).
    void ActiveSpeaker(const std::string& speaker);
    void HidePortraits();
    void ClearLabel(int speaker);
    bool Typing() const;
    // Types line `index` in label `lastSpeaker` (Persian or English) and allows taps; an index
    // outside the list is logged and types nothing.
    void TypeLine(int index);
    engine::Ref<engine::GameObject>& Portrait(int speaker);

  protected:
    ~DialogLines() = default;
    // The tap rules shared by both dialogs up to the next line: false when the tap ends there
    // (no tap allowed, or a typing line completed); else taps wait and `lastString` moved on.
    bool Advance();
    // Runs line `lastString`: a hook, or the speaker's line typed 1 s later; nothing past the
    // last line.
    void RunCurrent(engine::Behaviour& host);
    virtual void ActiveSteps(const std::string& hook) = 0;

  private:
    engine::Routine ShowLate(int index);
};

class DialogManager : public engine::Singleton<DialogManager>, public DialogLines {
  public:
    engine::Ref<engine::GameObject> bigSkip;

    // The opening, the first time the tutorial board is active.
    void OnEnable() override;
    void Skip();
    void ActiveSteps(const std::string& hook) override;
    // The king's fixed lines.
    void Step6();
    void Step8();
    void Step10();
    void Step14();
    void Step22();
    void Step27();

  private:
    engine::Routine Opening();
    void FixedLine(int line);
    bool opened_ = false;
};

}  // namespace forest
