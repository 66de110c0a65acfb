#pragma once
// The suit shop's strip: with no suit equipped, a rebuild targets the default suit and marks the
// first cards.
#include "ui/SnapCarousel.h"

namespace forest {

class ScrollSanpSuit : public SnapCarousel {
  public:
    static constexpr SnapPolicy kPolicy{.kind = SnapCardKind::Suit,
                                        .rebuildIncludesInactive = false,
                                        .afterRebuild = SnapPolicy::AfterRebuild::SuitDefault,
                                        .previewFirstWhenTargeted = true,
                                        .goToItem = SnapPolicy::OnGoToItem::PreviewMatch,
                                        .previewOnGlide = true};
    ScrollSanpSuit() : SnapCarousel(kPolicy) {}

    using SnapCarousel::SetPosition;
    using SnapCarousel::useItem;
};

}  // namespace forest
