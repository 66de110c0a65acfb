#pragma once
// The reward code every event milestone is described by ("kind-value-item"), and the reward
// slots of the two event screens: each slot shows its milestone's state (claim button, tick),
// label and picture from the latest event reply, and claims through its screen. The screen also
// owns the big current-reward display that one slot per reply fills. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Vector3.h"
#include "liveops/EventManagerPorts.h"

namespace forest {

// One reward code as read from a reply. `complete` is false when the code lacks a part its kind
// needs or its value is not a 32-bit whole number; such a code draws nothing.
struct RewardCode {
    RewardKind kind = RewardKind::Other;
    std::string kindText, itemName;
    std::int32_t value = 0;
    bool complete = false;
};

// The code under `key` in the reply's "data", split at every "-".
RewardCode ReadRewardCode(const nlohmann::json& reply, const std::string& key);

// What a slot reaches of its screen.
class EventRewardScreen {
  public:
    engine::Ref<engine::RtlText> rewardText;
    engine::Ref<engine::Image> rewardImage;
    std::string lastMiss;

    virtual void GetRewardMission(const std::string& slotKey, engine::Vector3 position) = 0;

  protected:
    ~EventRewardScreen() = default;
};

class EventReward : public engine::Behaviour {
  public:
    std::int32_t intReward1 = 0;
    engine::Ref<engine::RtlText> reward1;
    engine::Ref<engine::Image> reward1Image;
    engine::Ref<engine::GameObject> rewardButton1;
    engine::Ref<engine::GameObject> tik1;
    std::string rewName;

    void SetReward(const nlohmann::json& reply, std::int32_t n);
    void SetAllReward(const nlohmann::json& reply, const std::string& key);
    void getReward1();

  protected:
    // What the item-collection slot does differently.
    virtual EventRewardScreen* Screen() const;
    virtual bool English() const { return false; }
    virtual const char* ClaimEvent() const { return "getRewardEvent:"; }
    virtual void OnReady() {}
    virtual void OnGold() {}
    virtual void OnItemBadge(RewardKind /*kind*/, std::int32_t /*value*/) {}

    std::string RewardStringName(const std::string& code) const;
    std::optional<std::int32_t> RewardValue(const std::string& code) const;
    std::string RewardItemName(const std::string& code) const;
    void Load(engine::Ref<engine::Image> image, const std::string& address) const;

  private:
    // Writes the label and picture of the code under `key`; false when the code draws nothing.
    bool Draw(const nlohmann::json& reply, const std::string& key,
              const engine::Ref<engine::RtlText>& label, const engine::Ref<engine::Image>& image,
              RewardCode& code);
};

class EventRewardVer2 : public EventReward {
  public:
    engine::Ref<engine::RtlText> suitSumText;
    engine::Ref<engine::GameObject> suitSum;
    engine::Ref<engine::GameObject> suitInfinity;

  protected:
    EventRewardScreen* Screen() const override;
    bool English() const override;
    const char* ClaimEvent() const override { return "getRewardEventVer2:"; }
    void OnReady() override;
    void OnGold() override;
    void OnItemBadge(RewardKind kind, std::int32_t value) override;
};

}  // namespace forest
