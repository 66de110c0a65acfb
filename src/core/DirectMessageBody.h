#pragma once
// The content of every direct message between players (the conversation window and both
// reports): {"avatar", "name", "message"}, written in that order. Read by member name; a member
// that is missing, null or not a string reads as "". Lives in core so the friends and chat code
// share it without depending on each other.
#include <string>
#include <string_view>

namespace forest {

struct DirectMessageBody {
    std::string avatar;
    std::string name;
    std::string message;

    // The JSON object text, members in the order above.
    std::string ToJson() const;
    // Text that is not a JSON object reads as an empty body.
    static DirectMessageBody FromJson(std::string_view content);
};

}  // namespace forest
