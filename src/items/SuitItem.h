#pragma once
// A suit card as far as its strip needs it: its name key, its marker and a preview that is only
// counted.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/SnapCard.h"

namespace forest {

class SuitItem : public SnapCard {
  public:
    std::string itemName;
    int textured = 0;                       // SetTexture calls
    engine::Ref<engine::GameObject> arrow;  // marker the strip switches on
    void SetTexture() { ++textured; }

    SnapCardKind Kind() const override { return SnapCardKind::Suit; }
    const std::string& CardName() const override { return itemName; }
    void Preview() override { SetTexture(); }
    void ShowArrow() override {
        if (auto* go = arrow.TryGet()) go->SetActive(true);
    }
};

}  // namespace forest
