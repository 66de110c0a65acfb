#pragma once
// The pet shop's strip: a rebuild also takes hidden cards and targets the equipped pet.
#include "ui/SnapCarousel.h"

namespace forest {

class ScrollSanpPet : public SnapCarousel {
  public:
    static constexpr SnapPolicy kPolicy{.kind = SnapCardKind::Pet,
                                        .rebuildIncludesInactive = true,
                                        .afterRebuild = SnapPolicy::AfterRebuild::TargetUseItem,
                                        .previewFirstWhenTargeted = false,
                                        .goToItem = SnapPolicy::OnGoToItem::PreviewMatch,
                                        .previewOnGlide = true};
    ScrollSanpPet() : SnapCarousel(kPolicy) {}

    using SnapCarousel::SetPosition;
    using SnapCarousel::useItem;
};

}  // namespace forest
