#pragma once
// The promotions strip: centred by name from the promotions screen, stepped by arrows; never
// previews.
#include "ui/SnapCarousel.h"

namespace forest {

class ScrollSanpPromotion : public SnapCarousel {
  public:
    static constexpr SnapPolicy kPolicy{.kind = SnapCardKind::Promotion,
                                        .rebuildIncludesInactive = true,
                                        .afterRebuild = SnapPolicy::AfterRebuild::TargetUseItem,
                                        .previewFirstWhenTargeted = false,
                                        .goToItem = SnapPolicy::OnGoToItem::TargetMatch,
                                        .previewOnGlide = false};
    ScrollSanpPromotion() : SnapCarousel(kPolicy) {}

    using SnapCarousel::SetPosition;
    using SnapCarousel::useItem;

    // For the screen's arrow buttons.
    void NextPack() {
        if (minButtonNum < static_cast<int>(_BttnItem.size()) - 1) ++minButtonNum;
    }
    void PreviousPack() {
        if (minButtonNum > 0) --minButtonNum;
    }
};

}  // namespace forest
