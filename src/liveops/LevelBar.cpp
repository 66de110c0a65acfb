/*
 * Draws the player's level with the progress inside it, and keeps a marker at the fill end of a
 * bar. Enabling XPManager starts a routine that calls CalculateLevel half a second later; nothing
 * here redraws after that, so a later change of xp or level needs another call. SetCorner works
 * apart from it and follows its image's fill from Update.
 */
#include "liveops/LevelBar.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace forest {

void XPManager::OnEnable() {
    StartCoroutine(ShowLater());
}

engine::Routine XPManager::ShowLater() {
    co_await engine::WaitForSeconds(0.5);
    CalculateLevel();
}

void XPManager::CalculateLevel() {
    const std::int64_t l = level;
    if (auto* label = Text_Level.TryGet()) label->SetText(std::to_string(l));
    auto write = [this](std::int64_t progress, std::int64_t need) {
        // Testing for full first keeps a need of 0 (level 0) out of the division.
        const bool full = progress >= need;
        if (auto* label = Text_Xp.TryGet())
            label->SetText(std::to_string(full ? need : progress) + "/" + std::to_string(need));
        if (auto* bar = xpBar.TryGet())
            bar->SetFillAmount(
                full ? 1.0f
                     : std::clamp(static_cast<float>(progress) / static_cast<float>(need), 0.0f,
                                  1.0f));
    };
    if (l >= 300) {
        if (auto* label = Text_Xp.TryGet()) label->SetText("max");
        if (auto* bar = xpBar.TryGet()) bar->SetFillAmount(1.0f);
        return;
    }
    std::int64_t progress = xp - Base(l);
    // Base undercounts above level 200, so the excess comes off here: level 201 starts at 1005000
    // + 225*2*1 = 1005450, which is level 200's start of 995000 plus its need of 10450.
    if (l >= 200) progress -= std::max<std::int64_t>(0, 225 * (l - 199) * (l - 200));
    write(progress, Need(l));
}

void SetCorner::Awake() {
    _image = GetComponent<engine::Image>();
    _imgRect = GetComponent<engine::RectTransform>();
    auto* t = transform();
    if (t->childCount() > 0) _edgeRect = t->GetChild(0)->GetComponent<engine::RectTransform>();
}

void SetCorner::Update() {
    auto* image = _image.TryGet();
    auto* bar = _imgRect.TryGet();
    auto* edge = _edgeRect.TryGet();
    if (!image || !bar || !edge || image->type != engine::Image::Type::Filled) return;
    // With the option on the marker leaves an empty bar; otherwise a filled bar always shows it.
    edge->gameObject()->SetActive(!HideWhenNotFilled || image->fillAmount() > 0);
    auto* marker = edge->transform();
    const float y = marker->localPosition().y;
    // A bar 300 wide at fill 0.5 with a margin of 20 puts the marker at x = 130.
    marker->SetLocalPosition({image->fillAmount() * bar->rect().width - EdgeMargin, y, 0});
}

}  // namespace forest
