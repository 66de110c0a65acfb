/*
 * Gives the wallet one burst of flyers for each of its two balances. The balance labels are tagged
 * first, then each burst is built as a root with five transparent flyers and a spawner, and the
 * wallet keeps the spawner. The wallet and both labels must exist before this runs.
 */
#include "app/scenes/RewardFlights.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "core/CurancyManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RtlText.h"
#include "ui/MoveSample.h"

namespace forest::scenes {

namespace {

constexpr int kFlyers = 5;
constexpr float kRate = 0.1f;

MoveSample* Burst(engine::Transform* parent, const std::string& name, const char* sprite,
                  bool gold) {
    engine::GameObject* root = scenekit::UiObject(name, parent, {0, 0}, {40, 40});
    // The root stays inactive while it is filled, so the spawner cannot start before its rate is
    // set and its flyers exist.
    root->SetActive(false);
    for (int i = 0; i < kFlyers; ++i) {
        engine::GameObject* o =
            scenekit::UiObject(name + std::to_string(i), root->transform(), {0, 0}, {36, 36});
        auto* image = o->AddComponent<engine::Image>();
        image->SetSpriteAddress(sprite);
        image->SetAlpha(0);
        o->SetActive(false);
        o->AddComponent<Paths>()->gold = gold;
    }
    auto* spawner = root->AddComponent<MoveSample>();
    spawner->rate = kRate;
    root->SetActive(true);
    return spawner;
}

}  // namespace

void BuildRewardFlights(engine::Transform* parent) {
    auto* wallet = CurancyManager::Instance();
    // Both labels are checked before anything is changed, so the wallet gets both bursts or
    // neither.
    if (!wallet || !wallet->goldText || !wallet->ticketText) {
        engine::log().warn("Reward flights not built: no wallet balances");
        return;
    }
    wallet->goldText->gameObject()->SetTag(Paths::kCoinBar);
    wallet->ticketText->gameObject()->SetTag(Paths::kTicketBar);
    wallet->goldParticle = Burst(parent, "CoinFlight", "ui/coin", true);
    wallet->ticketParticle = Burst(parent, "TicketFlight", "ui/ticket", false);
}

}  // namespace forest::scenes
