#pragma once
// The VIP strip: measured again whenever it is shown; never previews.
#include "ui/SnapCarousel.h"

namespace forest {

class ScrollSanpVip : public SnapCarousel {
  public:
    static constexpr SnapPolicy kPolicy{.kind = SnapCardKind::Vip,
                                        .rebuildIncludesInactive = true,
                                        .afterRebuild = SnapPolicy::AfterRebuild::TargetUseItem,
                                        .previewFirstWhenTargeted = false,
                                        .goToItem = SnapPolicy::OnGoToItem::JumpOnly,
                                        .previewOnGlide = false};
    ScrollSanpVip() : SnapCarousel(kPolicy) {}

    using SnapCarousel::SetPosition;
    using SnapCarousel::useItem;

  protected:
    // Shown again: the packs on offer may have changed while it was hidden.
    void OnEnable() override {
        if (!ScrollPanel) return;  // not wired yet
        isSet = false;
        Collect(false);
        Measure();
    }
};

}  // namespace forest
