/*
 * Collects a strip's cards, measures their spacing and moves the strip so that a target card is
 * centred. minButtonNum is the shared target: rebuilds and drags set it, and Update glides towards
 * it when no finger is down. Collect must run before Measure, and nothing moves in Update until
 * Measure has set isSet.
 */
#include "ui/SnapCarousel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"

namespace forest {

// Fills the item and rectangle lists in step and sizes _distance to match, because one index
// addresses all three.
void SnapCarousel::Collect(bool includeInactive) {
    _BttnItem.clear();
    _BttnRect.clear();
    if (auto* strip = ScrollPanel.TryGet()) {
        for (SnapCard* card :
             strip->gameObject()->GetComponentsInChildren<SnapCard>(includeInactive)) {
            if (card->Kind() != policy_.kind) continue;
            _BttnItem.emplace_back(card);
            _BttnRect.emplace_back(card->GetComponent<engine::RectTransform>());
        }
    } else {
        engine::log().warn("{}: no strip to collect cards from", name());
    }
    _distance.assign(_BttnItem.size(), 0.0f);
}

void SnapCarousel::Measure() {
    _distance.assign(_BttnItem.size(), 0.0f);
    bttnDistance = kSpacingWithoutPair;
    if (_BttnRect.size() >= 2 && _BttnRect[0] && _BttnRect[1]) {
        // Takes even spacing from the first two cards: at x 100 and 350.5 the gap truncates to
        // 250, so card 2 is centred at strip x -500.
        const float gap = _BttnRect[1]->anchoredPosition().x - _BttnRect[0]->anchoredPosition().x;
        bttnDistance = static_cast<int>(std::fabs(gap));
    }
    isSet = true;
}

void SnapCarousel::PreviewCard(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _BttnItem.size()) {
        engine::log().warn("{}: target card {} is not among its {} cards; nothing previewed",
                           name(), index, _BttnItem.size());
        return;
    }
    if (auto* card = _BttnItem[static_cast<std::size_t>(index)].TryGet()) card->Preview();
}

void SnapCarousel::SetStripX(float x) {
    auto* strip = ScrollPanel.TryGet();
    if (!strip) return;
    engine::Vector2 p = strip->anchoredPosition();
    p.x = x;
    strip->SetAnchoredPosition(p);
}

// Runs to the end on purpose, so the last duplicate wins: for names A, B, A a search for A gives
// 2. No match gives -1.
int SnapCarousel::LastMatch(const std::string& item) const {
    int match = -1;
    for (std::size_t i = 0; i < _BttnItem.size(); ++i) {
        if (auto* card = _BttnItem[i].TryGet(); card && card->CardName() == item)
            match = static_cast<int>(i);
    }
    return match;
}

void SnapCarousel::SetChild() {
    isSet = false;
    Collect(policy_.rebuildIncludesInactive);
    Measure();
    switch (policy_.afterRebuild) {
        case SnapPolicy::AfterRebuild::PreviewFirst:
            if (!_BttnItem.empty()) PreviewCard(0);
            break;
        case SnapPolicy::AfterRebuild::SuitDefault:
            if (useItem.empty()) {
                // Remembered as the equipped suit, so later rebuilds skip the arrows unless
                // useItem is emptied again.
                useItem = kDefaultSuit;
                // A strip may hold fewer cards than get an arrow.
                const std::size_t marked = std::min<std::size_t>(kSuitArrowCards, _BttnItem.size());
                for (std::size_t i = 0; i < marked; ++i) {
                    if (auto* card = _BttnItem[i].TryGet()) card->ShowArrow();
                }
            }
            GotoPosition(useItem);
            break;
        case SnapPolicy::AfterRebuild::TargetUseItem:
            GotoPosition(useItem);
            break;
    }
}

void SnapCarousel::GotoPosition(const std::string& item) {
    if (const int match = LastMatch(item); match >= 0) minButtonNum = match;
    // Update previews only when the target differs from lastDice, which starts at 0, so card 0
    // needs its preview here.
    if (policy_.previewFirstWhenTargeted && minButtonNum == 0 && !_BttnItem.empty()) PreviewCard(0);
}

void SnapCarousel::GoToItem(const std::string& item) {
    // Includes inactive cards whatever the policy says, so indices can differ from those of the
    // last SetChild.
    Collect(true);
    if (!isSet) Measure();
    const int match = LastMatch(item);
    if (policy_.goToItem == SnapPolicy::OnGoToItem::TargetMatch) {
        if (match >= 0) minButtonNum = match;
        // With no match this still jumps, to the target already set.
        SetStripX(TargetPosition(minButtonNum));
        return;
    }
    if (match < 0) return;
    SetStripX(TargetPosition(match));
    if (policy_.goToItem == SnapPolicy::OnGoToItem::PreviewMatch) PreviewCard(match);
}

void SnapCarousel::Update() {
    if (!isSet) return;
    if (isRunning) {
        // The scroll view moves the strip during a drag; only the nearest card is tracked.
        auto* center = _center.TryGet();
        if (!center) return;
        const float cx = center->transform()->position().x;
        float nearest = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < _BttnRect.size(); ++i) {
            auto* rect = _BttnRect[i].TryGet();
            // A missing rectangle counts as infinitely far and is never chosen.
            _distance[i] = rect ? std::fabs(cx - rect->transform()->position().x)
                                : std::numeric_limits<float>::infinity();
            nearest = std::min(nearest, _distance[i]);
        }
        // An empty strip, or one without rectangles, keeps its target.
        if (!std::isfinite(nearest)) return;
        for (std::size_t i = 0; i < _distance.size(); ++i) {
            // Exact comparison works because nearest was copied from this list; on a tie the later
            // card wins.
            if (_distance[i] == nearest) minButtonNum = static_cast<int>(i);
        }
        return;
    }
    if (auto* strip = ScrollPanel.TryGet()) {
        // Covers a share of the remaining way each frame: at dt 0.02 it is 0.1, so from 0 towards
        // -500 the strip moves to -50. The cap stops a slow frame from overshooting; from 0.2
        // seconds on it lands exactly.
        const float factor = std::min(1.0f, static_cast<float>(engine::Time::deltaTime()) * 5.0f);
        const float from = strip->anchoredPosition().x;
        const float to = TargetPosition(minButtonNum);
        SetStripX(factor >= 1.0f ? to : from + (to - from) * factor);
    }
    // Drag frames return before this point, so cards passed under the finger are not previewed;
    // the new target is previewed once, on release.
    if (policy_.previewOnGlide && minButtonNum != lastDice) PreviewCard(minButtonNum);
    lastDice = minButtonNum;
}

}  // namespace forest
