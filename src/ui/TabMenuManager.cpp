/*
 * Shows a tab by switching every button look and its page off, then the pair at the asked index
 * on; an index outside `buttonOn` is logged and changes nothing.
 */
#include "ui/TabMenuManager.h"

#include <cstddef>

#include "engine/Log.h"

namespace forest {

namespace {
// An index past the end or an unset entry is skipped, so `page` may be shorter than `buttonOn`.
void Switch(const std::vector<engine::Ref<engine::GameObject>>& list, std::size_t i, bool on) {
    if (i >= list.size()) return;
    if (auto* go = list[i].TryGet()) go->SetActive(on);
}
}  // namespace

void TabMenuManager::DeActiveAll() {
    for (std::size_t i = 0; i < buttonOn.size(); ++i) {
        Switch(buttonOn, i, false);
        Switch(page, i, false);
    }
}

void TabMenuManager::ShowTab(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttonOn.size()) {
        engine::log().error("{}: no tab {} among {}", name(), index, buttonOn.size());
        return;
    }
    DeActiveAll();
    Switch(buttonOn, static_cast<std::size_t>(index), true);
    Switch(page, static_cast<std::size_t>(index), true);
}

}  // namespace forest
