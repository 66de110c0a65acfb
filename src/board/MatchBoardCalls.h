#pragma once
// The other seats' pawn controller `ClientMove` as the match hub calls it. This stand-in records
// each call (object name, call, arguments) in one ordered log and does nothing else; the board's
// own component takes its place. It lives in its own namespace so it never meets the board's
// real class of the same name.
//
// The board floor cannot see the match records, so a call that takes a record gets it as its
// JSON text. Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {
class Profile;
}

namespace forest::boardcalls {

// Every recorded call, in order. Tests clear it and may append their own fakes' calls to it.
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string Ints(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Base of the stand-ins: records "<Type>(<object name>).<call>".
class Recorder : public engine::Behaviour {
  protected:
    void Record(const char* type, const std::string& call) const {
        CallLog().push_back(std::string(type) + "(" + gameObject()->name() + ")." + call);
    }
};

class ClientMove : public Recorder {
  public:
    engine::Ref<forest::Profile> profile;

    void ClientMoveFun(const std::string& record) {
        Record("ClientMove", "ClientMoveFun(" + record + ")");
    }
    void ScaleDown() { Record("ClientMove", "ScaleDown()"); }
    void TurnPass(int count) { Record("ClientMove", "TurnPass(" + std::to_string(count) + ")"); }
    void SetDice(int dice1, int dice2, int seconds) {
        Record("ClientMove", "SetDice(" + std::to_string(dice1) + "," + std::to_string(dice2) +
                                 "," + std::to_string(seconds) + ")");
    }
    void ResetDice9() { Record("ClientMove", "ResetDice9()"); }
};

}  // namespace forest::boardcalls
