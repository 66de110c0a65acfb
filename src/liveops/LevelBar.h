#pragma once
// The level bar (level, progress within the level over a three-tier curve, a filled bar) and the
// edge marker that rides the fill end of a horizontally filled bar. Neither talks to the server;
// nothing feeds the experience yet, so it reads 0 and the level is the scene's. Main thread only.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"

namespace forest {

class XPManager : public engine::Behaviour {
  public:
    static inline std::int32_t xp = 0;
    std::int32_t level = 1;
    engine::Ref<engine::RtlText> Text_Level, Text_Xp;
    engine::Ref<engine::Image> xpBar;

    void CalculateLevel();

    // Experience at which level L starts (below 200), and the experience level L needs.
    static std::int64_t Base(std::int64_t level) { return 25 * level * (level - 1); }
    static std::int64_t Need(std::int64_t level) {
        return level < 200 ? 50 * level : 500 * level - 89550;
    }

  protected:
    void OnEnable() override;

  private:
    engine::Routine ShowLater();
};

class SetCorner : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::RectTransform> _imgRect, _edgeRect;
    float EdgeMargin = 20;
    bool HideWhenNotFilled = true;

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace forest
