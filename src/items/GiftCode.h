#pragma once
// The gift-code panel: sends the code as typed, opens the result panel the server's answer
// names, and mirrors the coins of a redeemed code into the wallet. The server owns the codes.
// Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"

namespace forest {

class GiftCode : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> rewarded, used, noCode, noTime;
    engine::Ref<engine::RtlText> coinText;
    engine::Ref<engine::InputField> input;

    void GetGift();
    // Applies a "GetGift" reply for the code that was sent.
    void CallBackServer(const nlohmann::json& reply, const std::string& code);

  private:
    engine::Task<void> Redeem(std::string code);
};

}  // namespace forest
