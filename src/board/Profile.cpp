/*
 * Drives a seat panel's timer, miss marks, result label and pulse by changing fields and scene
 * objects. StartTimer arms the countdown, FixedUpdate advances it, and EndTimer stops it, either
 * at zero or when called from outside. ProfileManagerReset returns the panel to its state between
 * matches.
 */
#include "board/Profile.h"

#include <algorithm>

#include "board/move.h"
#include "engine/JsonNode.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {

void Profile::Awake() {
    // Sources wired in the scene take precedence; otherwise component order decides which sound is
    // slot 0 and which is slot 1.
    if (sound.empty()) {
        for (auto* s : gameObject()->GetComponents<engine::AudioSource>()) sound.emplace_back(s);
    }
}

void Profile::PlaySound(int slot) {
    // A negative slot becomes a huge size_t in the cast, so this one comparison rejects it too.
    if (static_cast<size_t>(slot) < sound.size() && sound[static_cast<size_t>(slot)]) {
        sound[static_cast<size_t>(slot)]->Play();
    }
}

void Profile::StopSound(int slot) {
    if (static_cast<size_t>(slot) < sound.size() && sound[static_cast<size_t>(slot)]) {
        sound[static_cast<size_t>(slot)]->Stop();
    }
}

void Profile::SetName(const std::string& displayName, const std::string& username,
                      const std::string& id) {
    shownName = displayName.empty() ? username : displayName;
    userId = id;
}

void Profile::SetName(const std::string& displayName, const std::string& username,
                      const std::string& id, const std::string& metadata, double nowTime) {
    SetName(displayName, username, id);
    // White comes first, so every early return below also removes the gold of an earlier account.
    nameColor = engine::Color::White();
    if (metadata.empty()) return;
    const auto json = engine::JsonNode::TryParse(metadata);
    if (!json) {
        engine::log().warn("panel {}: account metadata is no JSON", username);
        return;
    }
    if (json->HasKey("goldName") && (*json)["goldName"].AsDouble() > nowTime) nameColor = gold;
}

void Profile::StartTimer(int Timer) {
    timerTotal_ = static_cast<float>(Timer);
    timerElapsed_ = 0;
    timerRingShown = true;
    timerFill = 1;
    timerCounter = Timer;
    timer = std::to_string(Timer);
    timerShow = true;
    _timer = 0;
}

void Profile::EndTimer() {
    timerRingShown = false;
    timerFill = 1;
    timerCounter = 0;
    _timer = 0;
    timerShow = false;
    StopSound(0);
}

void Profile::FixedUpdate() {
    if (!timerShow) return;
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime());
    timerElapsed_ += dt;
    // A total of zero skips the division and shows an empty ring.
    timerFill = timerTotal_ > 0 ? std::max(0.f, 1 - timerElapsed_ / timerTotal_) : 0;
    _timer += dt;
    // A tolerance for the float sum of physics steps, so a whole second is never a step late.
    if (_timer >= 1 - 1e-4f) {
        --timerCounter;
        timer = std::to_string(timerCounter);
        if (timerCounter <= 0) {
            EndTimer();
            return;
        }
        if (timerCounter == 3) PlaySound(0);
        // Subtracting one second instead of zeroing carries the remainder over, so step sizes that
        // do not divide a second cause no drift.
        _timer -= 1;
    }
}

// Marks vanish from the highest index down. Cases 2 and 1 only hide, so marks come back through 3
// or a reset. A value outside the range returns before turnPass changes.
void Profile::TurnPass(int pass) {
    auto show = [&](int i, bool on) {
        if (fault[static_cast<size_t>(i)]) fault[static_cast<size_t>(i)]->SetActive(on);
    };
    switch (pass) {
        case 3:
            for (int i = 0; i < 3; ++i) show(i, true);
            break;
        case 2:
            show(2, false);
            if (player && controller) controller->ShowArrowPassTurn();
            break;
        case 1:
            show(2, false);
            show(1, false);
            if (player && controller) controller->ShowArrowDice();
            break;
        case 0:
            for (int i = 0; i < 3; ++i) show(i, false);
            break;
        default:
            engine::log().warn("panel: turn passes {} outside 0..3", pass);
            return;
    }
    // Compared before turnPass is overwritten, so repeating the same count stays silent.
    if (pass != turnPass) PlaySound(1);
    turnPass = pass;
}

bool Profile::TextInfoShown() const {
    return textInfoObject && textInfoObject->activeSelf();
}

void Profile::SetTextInfo(const std::string& s) {
    if (TextInfoShown()) return;  // the first label of a match stays
    const ResultLabel l = LabelFor(s, {aval, dovom, sevom, ban}, textInfoColor);
    textInfoColor = l.color;
    if (textInfoObject) textInfoObject->SetActive(true);
    textInfo = l.text;
}

void Profile::ScaleUp() {
    // Recorded even for an inactive panel, which then skips the animation.
    pulsed = true;
    if (!gameObject()->activeInHierarchy()) return;
    Scable = true;
    engine::DOScale(transform(), 1.2f, 0.2f);
    // The delay just exceeds the 0.2 second tween, so the shake starts from the full 1.2 scale.
    Invoke(
        [this] {
            engine::DOShakeScale(transform(), 0.5f, engine::Vector3{0.2f, 0.22f, 1}, 10, 1, true);
            Scable = false;
        },
        0.21);
}

void Profile::ScaleDown() {
    pulsed = false;
    if (!gameObject()->activeInHierarchy()) return;
    Scable = true;
    engine::DOScale(transform(), 1.0f, 0.5f);
    Invoke(
        [this] {
            transform()->SetLocalScale({1, 1, 1});
            Scable = false;
        },
        0.5);
}

void Profile::ProfileManagerReset() {
    turnPass = 3;
    if (textInfoObject) textInfoObject->SetActive(false);
    textInfo.clear();
    for (auto& f : fault) {
        if (f) f->SetActive(true);
    }
    if (gameObject()) {
        // Tweens and delayed calls are stopped before the scale is set; one still running could
        // change the scale again after the reset.
        engine::DOKill(transform());
        CancelInvoke();
        transform()->SetLocalScale({1, 1, 1});
    }
    pulsed = false;
    Scable = false;
    EndTimer();
}

}  // namespace forest
