#pragma once
// A seat's player panel in a match: name (gold while the account's gold name runs), turn timer
// (a ring and a whole-second countdown with a warning beep at 3), three miss marks, the result
// label and the turn pulse. Main thread only; the countdown advances at physics steps.
#include <array>
#include <string>
#include <vector>

#include "board/PlayerFace.h"
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

class move;

// Result labels the match layer writes on panels and pawns.
inline constexpr const char* kLabelKicked = "اخراج از بازی";
inline constexpr const char* kLabelFirst = "نفر اول";
inline constexpr const char* kLabelSecond = "نفر دوم";
inline constexpr const char* kLabelThird = "نفر سوم";
inline constexpr const char* kLabelLeft = "از بازی رفته";

class Profile : public engine::Behaviour {
  public:
    // Scene data.
    std::array<engine::Ref<engine::GameObject>, 3> fault;  // the miss marks
    std::vector<engine::Ref<engine::AudioSource>> sound;   // 0 warning beep, 1 miss-mark change
    engine::Ref<engine::GameObject> textInfoObject;        // shows and hides the result label
    engine::Color aval = engine::Color::White(), dovom = engine::Color::White(),
                  sevom = engine::Color::White(), ban = engine::Color::White();
    engine::Color gold{1, 0.84f, 0, 1};  // the statistics panel's gold colour
    bool player = false;                 // the local player's panel
    engine::Ref<move> controller;        // the local panel's tips

    // Shown state.
    std::string shownName;  // both name texts
    engine::Color nameColor = engine::Color::White();
    std::string userId;
    std::string timer;  // the countdown text
    float timerFill = 1;
    bool timerRingShown = false;
    bool timerShow = false;
    int timerCounter = 3;
    int turnPass = 3;
    std::string textInfo;
    engine::Color textInfoColor = engine::Color::White();
    bool Scable = false;

    void Awake() override;
    // The shown name is the display name, or the user name when that is empty.
    void SetName(const std::string& displayName, const std::string& username,
                 const std::string& id);
    // As above, with the account's metadata JSON: a "goldName" time (server epoch ms) later than
    // `nowTime` writes the name in gold, anything else in white.
    void SetName(const std::string& displayName, const std::string& username, const std::string& id,
                 const std::string& metadata, double nowTime);
    void StartTimer(int Timer);
    void EndTimer();
    void TurnPass(int pass);
    void SetTextInfo(const std::string& s);
    void ScaleUp();
    void ScaleDown();
    void ProfileManagerReset();
    void FixedUpdate() override;

    bool TextInfoShown() const;
    // Whether the panel's turn pulse is up (ScaleUp ran last).
    bool pulsed = false;

  private:
    void PlaySound(int slot);
    void StopSound(int slot);
    float timerTotal_ = 0;
    float timerElapsed_ = 0;
    float _timer = 0;
};

}  // namespace forest
