/*
 * Fixes the policy that makes the shared carousel collect only active skin cards, and opens up the
 * equipped-item members.
 */
#pragma once
// The face-skin shop's strip: a rebuild targets the equipped skin.
#include "ui/SnapCarousel.h"

namespace forest {

class ScrollSanpSkin : public SnapCarousel {
  public:
    // previewFirstWhenTargeted matters for card 0: lastDice starts at 0, so gliding to it
    // registers no change and previews nothing.
    static constexpr SnapPolicy kPolicy{.kind = SnapCardKind::Skin,
                                        .rebuildIncludesInactive = false,
                                        .afterRebuild = SnapPolicy::AfterRebuild::TargetUseItem,
                                        .previewFirstWhenTargeted = true,
                                        .goToItem = SnapPolicy::OnGoToItem::PreviewMatch,
                                        .previewOnGlide = true};
    ScrollSanpSkin() : SnapCarousel(kPolicy) {}

    using SnapCarousel::SetPosition;
    using SnapCarousel::useItem;
};

}  // namespace forest
