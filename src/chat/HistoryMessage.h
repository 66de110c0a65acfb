#pragma once
// One row of the in-match chat history: the sender's avatar, a sticker or a line, and on other
// players' typed lines the sender's username; its report button hands the line to the panel.
// Main thread only.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"

namespace forest {

class HistoryMessage : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> avatar;  // the avatar widget
    engine::Ref<engine::Image> sticker;
    engine::Ref<engine::RtlText> text;
    std::string username;

    // The line as it was set, before escaping for the label.
    std::string line;

    void SetLine(const std::string& plain);
    void ShowReport();
};

}  // namespace forest
