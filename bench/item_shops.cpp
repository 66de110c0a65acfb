// Building the dice, pet and suit shops from 30-record catalogues with the menu's card templates,
// then one ordering pass of each, on fresh screens every iteration: the time of the builds and
// passes together (the screens themselves are made outside the timing). Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/scenes/ItemShops.h"
#include "app/scenes/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "items/DiceConfig.h"
#include "items/DiceManager.h"
#include "items/ItemCatalogue.h"
#include "items/PetConfig.h"
#include "items/PetManager.h"
#include "items/SkinConfig.h"
#include "items/SkinManager.h"
#include "items/SuitConfig.h"
#include "items/SuitManager.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 30;
constexpr double kTargetUs = 2000;

// The shipped records repeated up to `kRecords`; pets and suits get names of their own.
template <class Record, class Rename>
std::vector<Record> Widen(std::vector<Record> shipped, Rename rename) {
    // Goes round the shipped records in order. With 8 of them, index 8 is record 0 again and is
    // renamed, while the first 8 keep their names. More than `kRecords` would be cut to the first
    // 30.
    std::vector<Record> out;
    // An empty catalogue gives an empty result; without the second test the modulo below would
    // divide by zero.
    for (int i = 0; i < kRecords && !shipped.empty(); ++i) {
        Record r = shipped[static_cast<std::size_t>(i) % shipped.size()];
        if (i >= static_cast<int>(shipped.size())) rename(r, i);
        out.push_back(std::move(r));
    }
    return out;
}

// Works on a copy, so the caller's samples keep their order. For an even count it takes the upper
// of the two middle values: index 20 of 40.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ItemShops(benchmark::State& state) {
    // Keeps lower-level log output from adding to the measured time.
    engine::log().set_level(spdlog::level::err);
    namespace cat = forest::catalogue;
    const std::string items = std::string(FOREST_ASSETS_DIR) + "/items/";
    // The rename does nothing here, so repeated dice keep the identity of the record they were
    // copied from.
    const auto dice =
        Widen(cat::DiceFromJson(cat::ReadFile(items + "dice.json")), [](forest::Dice&, int) {});
    const auto pets = Widen(cat::PetsFromJson(cat::ReadFile(items + "pets.json")),
                            [](forest::Pet& p, int i) { p.petId += "x" + std::to_string(i); });
    const auto suits =
        Widen(cat::SuitsFromJson(cat::ReadFile(items + "suits.json")), [](forest::Suit& s, int i) {
            s.id += "x" + std::to_string(i);
            // A copy takes its index as sort value instead of repeating that of its source, which
            // gives the ordering pass distinct values among the copies.
            s.sort = i;
        });
    testkit::Harness h;
    engine::Camera* camera = forest::scenekit::MainCamera();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        auto* menuObject = engine::GameObject::Create("MenuManager");
        auto* menu = menuObject->AddComponent<forest::MenuManager>();
        engine::GameObject* canvas = forest::scenekit::ScreenCanvas(camera, 800, 600);
        forest::BuildItemShops(canvas->transform(), *menu);
        // The configs are reached through Instance() without a null check, so they must exist by
        // now, and they must be filled before the shops read them in the timed part.
        forest::DiceConfig::Instance()->dice = dice;
        forest::PetConfig::Instance()->pet = pets;
        forest::SuitConfig::Instance()->suit = suits;
        auto* diceShop = forest::DiceManager::Instance();
        auto* petShop = forest::PetManager::Instance();
        auto* suitShop = forest::SuitManager::Instance();
        // One frame runs over the new screen before the clock starts, so its cost is not in the
        // sample.
        h.RunFrames(1);
        state.ResumeTiming();

        // A separate clock keeps each iteration's time for the median, which one slow iteration
        // hardly moves; the library's own column is an average.
        const auto start = Clock::now();
        auto builtDice = diceShop->SetDice();
        auto builtPets = petShop->SetPet();
        auto builtSuits = suitShop->SetSuit();
        // The ordering passes come after all three builds, as they work on the cards those have
        // made.
        diceShop->SetOrderDice();
        petShop->SetOrderPet();
        suitShop->SetOrderSuit();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());

        state.PauseTiming();
        // The builds are tasks that nobody waits for. If one were still pending here, the sample
        // would cover only part of its work, so the run is marked as failed instead of reporting a
        // time that is too short.
        if (!builtDice.IsCompleted() || !builtPets.IsCompleted() || !builtSuits.IsCompleted() ||
            diceShop->dices.size() != dice.size()) {
            state.SkipWithError("a shop did not build at once");
            break;
        }
        // The shops and configs are reached through shared instances, so they are destroyed along
        // with the menu and canvas; the next iteration then starts from new ones.
        for (auto* go : {menuObject, canvas, diceShop->gameObject(), petShop->gameObject(),
                         suitShop->gameObject(), forest::DiceConfig::Instance()->gameObject(),
                         forest::PetConfig::Instance()->gameObject(),
                         forest::SuitConfig::Instance()->gameObject(),
                         forest::SkinManager::Instance()->gameObject(),
                         forest::SkinConfig::Instance()->gameObject()})
            engine::Object::Destroy(go);
        // A frame runs between destroying this set and creating the next, still outside the
        // timing.
        h.RunFrames(1);
        state.ResumeTiming();
    }
    state.counters["three_shops_us"] = Median(times);
    std::printf("three %d-record shops built and ordered: %.0f us (target %.0f us)\n", kRecords,
                Median(times), kTargetUs);
}
BENCHMARK(BM_ItemShops)->UseRealTime()->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
