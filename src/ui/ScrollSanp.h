#pragma once
// The dice shop's strip: a rebuild previews card 0 and leaves the target.
#include "ui/SnapCarousel.h"

namespace forest {

class ScrollSanp : public SnapCarousel {
  public:
    static constexpr SnapPolicy kPolicy{.kind = SnapCardKind::Dice,
                                        .rebuildIncludesInactive = false,
                                        .afterRebuild = SnapPolicy::AfterRebuild::PreviewFirst,
                                        .previewFirstWhenTargeted = false,
                                        .goToItem = SnapPolicy::OnGoToItem::PreviewMatch,
                                        .previewOnGlide = true};
    ScrollSanp() : SnapCarousel(kPolicy) {}
};

}  // namespace forest
