#pragma once
// Animator: a state machine over clips with bool, trigger, int and float parameters and
// scene-declared states and transitions. Enabling the object resets it to the default state
// with the parameters at their defaults. Transitions are instant; a trigger stays set until a
// transition uses it. Advanced by the frame loop's animation stage. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

namespace engine {

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be empty
    float speed = 1.0f;
};

struct AnimatorParameter {
    enum class Type { Bool, Trigger, Int, Float };
    std::string name;
    Type type = Type::Bool;
    float defaultValue = 0;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public Behaviour, private Registered<Animator> {
  public:
    Animator() : Registered<Animator>(this) {}
    void SetController(AnimatorControllerPtr controller);
    AnimatorControllerPtr controller() const { return controller_; }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state by name (from its start unless normalizedTime is given).
    void Play(const std::string& state, float normalizedTime = 0);
    const std::string& currentState() const { return state_; }
    bool IsInState(const std::string& name) const { return state_ == name; }
    float normalizedTime() const;
    // Every state entered, in order (the default state at each reset included).
    const std::vector<std::string>& stateLog() const { return log_; }

    // Back to the default state and parameter defaults.
    void Rebind();

    void OnEnable() override;
    void Tick(float dt);

  private:
    const AnimatorState* FindState(const std::string& name) const;
    bool Check(const AnimatorTransition& t) const;
    void Enter(const std::string& state, float normalizedTime);
    float* Param(const std::string& name, AnimatorParameter::Type type);

    AnimatorControllerPtr controller_;
    std::map<std::string, float> values_;
    std::map<std::string, AnimatorParameter::Type> types_;
    std::string state_;
    float time_ = 0;
    std::vector<std::string> log_;
};

}  // namespace engine
