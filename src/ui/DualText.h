#pragma once
// DualText: a Persian label that carries an English and a Persian text, font and alignment and
// shows one side by a process-wide switch. Main thread only.
#include <optional>
#include <string>

#include "engine/Event.h"
#include "ui/PersianText.h"

namespace forest {

class DualText : public PersianText {
  public:
    std::string englishText;
    std::optional<std::string> englishFont;  // unset: the label's font when it comes alive
    engine::TextAnchor englishAlignment = engine::TextAnchor::UpperLeft;
    std::string persianText;
    std::optional<std::string> persianFont;
    // Whether this component sets the label's alignment.
    bool ChangeAlignment = true;

    // The switch, false when the process starts. Setting a different value redraws every live
    // DualText; setting the current value does nothing.
    static bool IsPersian();
    static void SetIsPersian(bool value);
    // Holds the text update of every live DualText.
    static engine::Event<>& OnLanguageChanged();

    // Shows the side the switch picks.
    void UpdateText();

    // Coming alive: fonts left unset take the label's font, the side is shown and the update
    // joins OnLanguageChanged. Start rather than Awake, so a scene built in code can fill the
    // fields after AddComponent.
    void Start() override;
    void OnDestroy() override;

    // Left and right anchors swapped within their row (upper, middle, lower); centre ones stay.
    static engine::TextAnchor Mirror(engine::TextAnchor anchor);
};

}  // namespace forest
