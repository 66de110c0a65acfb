#pragma once
// DialogObj: one line of the tutorial's and the lobby's dialogs, and the dialog files
// (assets/dialogs/<name>.json: {"lines": [{"Dialog", "DialogEn", "Speaker"}, ...]}), checked at
// load like a board: the lines the game types by number and the hooks it waits for must exist.
#include <optional>
#include <string>
#include <vector>

namespace forest {

struct DialogObj {
    std::string Dialog;    // Persian
    std::string DialogEn;  // English
    std::string Speaker;   // "king", "princes", "red", "blue", or a hook: anything with "step"
    friend bool operator==(const DialogObj&, const DialogObj&) = default;
};

// A hook line hands control to the script instead of being typed.
bool IsHook(const DialogObj& line);
// The speaker index of a name (king 0, princes 1, red 2, blue 3), -1 for anything else.
int SpeakerIndex(const std::string& speaker);

// What a dialog file must hold to be used.
struct DialogRules {
    std::size_t minLines = 1;
    std::vector<int> spokenLines;    // typed by number: present and not hooks
    std::vector<std::string> hooks;  // a line with each of these speakers
};
// The tutorial match: 29 lines (line 28 brings the profile in), king lines 4, 6, 8, 10, 14, the
// resume line 5, hooks "step1" and "step44".
const DialogRules& TutorialDialogRules();
// The lobby: line 0 is the princess's prompt.
const DialogRules& LobbyDialogRules();

// The lines of a dialog file's text, or nullopt (logged with `name`) when it is malformed or
// breaks the rules.
std::optional<std::vector<DialogObj>> ParseDialog(const std::string& jsonText,
                                                  const DialogRules& rules,
                                                  const std::string& name);
// The shipped dialog `name` (assets/dialogs/<name>.json).
std::optional<std::vector<DialogObj>> LoadDialog(const std::string& name, const DialogRules& rules);

}  // namespace forest
