/*
 * Runs one prize wheel from the tap to the credited coins. A spin request draws the stopping
 * segment locally, locks the page and hands the segment to an acceptor; the wheel itself moves
 * only when CallBackSpine is called, and `rewarded` must be filled in by then. CallBackSpine turns
 * itemNumber into a target angle and starts Turn, which animates the disc, shows the prize and
 * ends in Credit. The `spinning` flag makes Request ignore further taps until Credit or
 * EndFailedRequest clears it. The paid wheel starts from a store purchase instead of Request.
 */
#include "items/SpinWheel.h"

#include <cmath>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "items/Gift.h"
#include "items/ItemPorts.h"
#include "items/ShopRequests.h"
#include "ui/ActivateOnEnable.h"

namespace forest {

namespace {

using family::Show;

void HideLoading() {
    family::Overlay(false);
}

}  // namespace

void SpinWheel::OnEnable() {
    if (!setUp_) SetUp();
}

void SpinWheel::SetUp() {
    setUp_ = true;
    // Rebuilt in component order, which Turn relies on: source 0 is the running sound and source 1
    // the stop cue.
    audio.clear();
    for (auto* source : gameObject()->GetComponents<engine::AudioSource>())
        audio.emplace_back(source);
    spinning = false;
    // Eight segments share 360 degrees, so one step is 45; the minus sign gives higher segment
    // numbers smaller stopping angles.
    anglePerItem = -45.0f;
    WriteLabels();
}

void SpinWheel::WriteLabels() {
    for (std::size_t i = 0; i < prizeSum.size() && i < prizeText.size(); ++i)
        if (auto* label = prizeText[i].TryGet()) label->SetText(prizeSum[i]);
}

void SpinWheel::SetConfig(const nlohmann::json& encodeResults) {
    if (!encodeResults.is_array()) {
        engine::log().warn("{}: prize list is not an array", name());
        return;
    }
    // A short list leaves the old text in the remaining slots, and a long one is cut at the
    // present size of prizeSum, which does not grow here.
    for (std::size_t i = 0; i < encodeResults.size() && i < prizeSum.size(); ++i)
        prizeSum[i] = Gift::Text(encodeResults[i]);
    // A wheel already on screen shows the new prizes too.
    if (setUp_) WriteLabels();
}

void SpinWheel::ChooseSegment() {
    if (chance.empty()) {
        engine::log().warn("{}: no draw list, segment 0", name());
        itemNumber = 0;
        return;
    }
    // The list holds segment numbers, and repeating one raises its share: with {0, 0, 0, 1}
    // segment 0 owns three entries of four.
    itemNumber =
        chance[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(chance.size())))];
}

void SpinWheel::EndFailedRequest() {
    spinning = false;
    Show(lockPage, false);
}

void SpinWheel::Request(const std::function<void(int)>& accept, const char* what) {
    if (spinning) return;
    Show(lockPage, true);
    ChooseSegment();
    // Set before the acceptor runs, so an EndFailedRequest made from inside it is not overwritten
    // afterwards.
    spinning = true;
    if (!accept) {
        engine::log().warn("{}: no {} to accept the turn", name(), what);
        EndFailedRequest();
        return;
    }
    accept(itemNumber);
}

void SpinWheel::Spin() {
    std::function<void(int)> accept;
    // Without a gift screen accept stays empty and Request takes its failure path. The lambda
    // looks the instance up again when it runs instead of keeping a pointer.
    if (Gift::Instance())
        accept = [](int segment) {
            if (auto* gift = Gift::Instance()) gift->GetDailySpin(segment);
        };
    Request(accept, "gift screen");
}

void SpinWheel::SpinMission() {
    Request(ItemPorts::Current().missionGetDailySpin, "mission");
}

void SpinWheel::SpinEvent() {
    Request(ItemPorts::Current().eventGetDailySpin, "event");
}

void SpinWheel::SpinEventVer2() {
    Request(ItemPorts::Current().eventVer2GetDailySpin, "collection event");
}

// The segment is drawn first because the purchase carries it. Neither the page lock nor `spinning`
// changes here; CallBackSpine and Turn set them when the turn begins.
void SpinWheel::SpecialSpin() {
    ChooseSegment();
    if (auto* session = NakamaSessionManager::Instance()) session->shopKey = session->ShopABVariant;
    auto& ports = ItemPorts::Current();
    if (!ports.purchaseSpin) {
        engine::log().warn("{}: no store to buy the spin from", name());
        return;
    }
    ItemPorts::SpinPurchase purchase;
    purchase.sku = ports.spinSku ? ports.spinSku() : std::string();
    purchase.price = ports.spinPriceAmount ? ports.spinPriceAmount() : std::string();
    purchase.packName = "spiner";
    purchase.adTraceId = adTraceId;
    // Segments count from 0 and prize numbers from 1, so segment 3 is sent as prize 4.
    purchase.prizeNumber = itemNumber + 1;
    ports.purchaseSpin(purchase);
}

void SpinWheel::CallBackSpine() {
    Show(lockPage, true);
    HideLoading();
    const int seconds = engine::Random::Range(4, 6);
    // 720 degrees a second is two full turns, so the length never shifts the resting angle. For 4
    // seconds and segment 3 the target is 2880 - 135 = 2745, which rests at 225, the same place as
    // -135.
    const float target =
        static_cast<float>(seconds) * 720.0f + anglePerItem * static_cast<float>(itemNumber);
    lastDuration_ = seconds;
    lastTarget_ = target;
    if (StartCoroutine(Turn(seconds, target))) return;
    // The server has granted the prize already: a wheel off screen credits it without the turn.
    engine::log().warn("{}: the wheel is not on screen, its prize is credited unturned", name());
    Show(lockPage, false);
    Credit();
}

void SpinWheel::Credit() {
    if (auto* wallet = CurancyManager::Instance())
        wallet->AddCurancy(rewarded, "reward", specialSpin ? "specialSpine" : "dailySpine",
                           {0, 0, 0});
    // The mission and event wheels take the next granted turn; the free wheel waits for the
    // gift screen to apply an open free spin.
    auto* gift = Gift::Instance();
    if (!gift || gift->spineFree.TryGet() != this) spinning = false;
}

engine::Routine SpinWheel::Turn(int seconds, float target) {
    HideLoading();
    if (specialSpin)
        if (auto* a = anim.TryGet()) a->Play("spineGo");
    auto source = [this](std::size_t i) -> engine::AudioSource* {
        return i < audio.size() ? audio[i].TryGet() : nullptr;
    };
    if (auto* s = source(0)) s->Play();
    spinning = true;

    // The start angle on the dial, as the wheel object's own transform reads it.
    float startAngle = std::fmod(transform()->localEulerAngles().z, 360.0f);
    // fmod keeps the sign of its input, so -90 becomes 270 and the start lies from 0 up to 360.
    if (startAngle < 0) startAngle += 360.0f;
    const float delta = target - startAngle;
    const Curve curve = animationCurves.empty() || !animationCurves.front()
                            ? Curve([](float x) { return x; })
                            : animationCurves.front();
    auto setAngle = [this](float z) {
        if (auto* disc = spin.TryGet()) disc->SetLocalEulerAngles({0, 0, z});
    };
    const double length = seconds;
    double t = 0;
    bool stopCue = false, runStopped = false;
    // The angle is set before the clock advances, so progress stays below 1 in here and the exact
    // target has to be set after the loop. The two flags let each sound cue fire once, although
    // its condition stays true for the remaining frames.
    while (t < length) {
        setAngle(startAngle + delta * curve(static_cast<float>(t / length)));
        t += engine::Time::deltaTime();
        const double remaining = length - t;
        if (remaining < 0.7 && !stopCue) {
            stopCue = true;
            if (auto* s = source(1)) s->Play();
        }
        if (remaining < 0.3 && !runStopped) {
            runStopped = true;
            if (auto* s = source(0)) s->Stop();
        }
        co_await engine::NextFrame();
    }
    Show(lockPage, false);
    if (specialSpin)
        if (auto* a = anim.TryGet()) a->Play("stopSpine");
    setAngle(target);

    co_await engine::WaitForSeconds(0.5);
    Show(rewardedPopUp, true);
    if (auto* label = rewardSumText.TryGet()) {
        const std::string amount = std::to_string(rewarded);
        label->SetText(engine::Localization::IsPersian() ? amount + " سکه برنده شدید"
                                                         : "You won " + amount + " coins");
    }
    co_await engine::WaitForSeconds(0.5);
    Credit();
}

void SpinWheel::OkRewarded() {
    auto* gift = Gift::Instance();
    if (!gift) return;
    // Closes the free wheel and brings up the paid one in its place; either step is skipped when
    // its wheel is gone.
    if (auto* free = gift->spineFree.TryGet())
        if (auto* closing = free->gameObject()->GetComponent<ActivateOnEnable>())
            closing->EndAnim();
    if (auto* paid = gift->specialSpine.TryGet()) paid->gameObject()->SetActive(true);
}

}  // namespace forest
