#pragma once
// One buy button of the coin shop: what its purchase passes (product id, price, the purchase
// kind's name and the attribution event id) and the row's recommendation tag. Main thread only.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

class PriceHolder : public engine::Behaviour {
  public:
    std::string packageName;
    std::string sku;
    int price = 0;
    std::string adTraceId;
    engine::Ref<engine::GameObject> tag;

    // The button: the purchase is made under the player's shop variant.
    void Buy();
};

}  // namespace forest
