#pragma once
// A snap carousel: a horizontal strip of shop cards that, when the finger lifts, glides until the
// card nearest the centre marker sits at the centre, and shows that card's item in the shop's
// preview. The six shop strips share this code and differ only in the policy each passes in.
// Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "ui/SnapCard.h"

namespace forest {

struct SnapPolicy {
    enum class AfterRebuild {
        PreviewFirst,   // preview card 0, target unchanged
        TargetUseItem,  // target `useItem`
        SuitDefault,  // no `useItem`: the default suit and the first cards' arrows; then target it
    };
    enum class OnGoToItem {
        PreviewMatch,  // preview the matching card, target unchanged
        TargetMatch,   // the matching card becomes the target; the strip jumps to the target
        JumpOnly,      // no preview, target unchanged
    };
    SnapCardKind kind;
    bool rebuildIncludesInactive;  // what SetChild collects
    AfterRebuild afterRebuild;
    bool previewFirstWhenTargeted;  // targeting by name previews card 0 when it is the target
    OnGoToItem goToItem;
    bool previewOnGlide;
};

class SnapCarousel : public engine::Behaviour {
  public:
    static constexpr int kSpacingWithoutPair = 218;
    static constexpr int kSuitArrowCards = 4;
    static constexpr const char* kDefaultSuit = "BoyJean";

    // Card k is centred when the strip's horizontal anchored position is -bttnDistance * k.
    engine::Ref<engine::RectTransform> ScrollPanel;
    std::vector<engine::Ref<SnapCard>> _BttnItem;
    std::vector<engine::Ref<engine::RectTransform>> _BttnRect;
    engine::Ref<engine::GameObject> _center;
    std::vector<float> _distance;
    int bttnDistance = 0;
    int minButtonNum = 0;  // the target card
    bool isRunning = false;
    bool isSet = false;
    int lastDice = 0;  // the target of the previous frame

    void SetChild();
    // The last card of that name becomes the target; with none the target stays.
    void GotoPosition(const std::string& item);
    void GoToItem(const std::string& item);
    void startDraging() { isRunning = true; }
    void endDraging() { isRunning = false; }

    const SnapPolicy& policy() const { return policy_; }

  protected:
    explicit SnapCarousel(const SnapPolicy& policy) : policy_(policy) {}
    void Update() override;

    void Collect(bool includeInactive);
    void Measure();
    // A target outside the list (rebuilt shorter) is not previewed; logged.
    void PreviewCard(int index);
    float TargetPosition(int index) const { return -static_cast<float>(bttnDistance) * index; }
    void SetStripX(float x);
    int LastMatch(const std::string& item) const;

    // The card to target on a rebuild: written by the item cards when their item is equipped,
    // and by SetPosition. Public in the members that have it.
    std::string useItem;
    void SetPosition(const std::string& item) { useItem = item; }

  private:
    SnapPolicy policy_;
};

}  // namespace forest
