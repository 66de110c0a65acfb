#pragma once
// The add-friend field with username suggestions: every change of the text asks the server
// ("search_username", the raw text) for matching usernames and shows up to five as tappable
// tips. Replies may complete in any order; a reply is shown only when no other search is in
// flight. Return on a non-empty field raises OnSubmit. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"

namespace forest {

class UsernameSearcher;

struct SearchResult {
    std::vector<std::string> usernames;
    // Throws on text that is not an object with a string array "usernames".
    static SearchResult FromJson(const std::string& text);
};

class UsernameTip : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> _tipButton;
    engine::Ref<engine::RtlText> _usernameText;

    void Init(const std::string& username, UsernameSearcher* searcher);
    void Select();
    const std::string& username() const { return username_; }

  private:
    std::string username_;
    engine::Ref<UsernameSearcher> searcher_;
};

class UsernameSearcher : public engine::Behaviour {
  public:
    static constexpr const char* kSearchRpc = "search_username";
    static constexpr std::size_t kMaxTips = 5;
    static constexpr double kTipDestroyDelay = 0.1;

    engine::Event<> OnSubmit;
    std::string tipTemplate;  // registered template; its root must carry a UsernameTip
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::RectTransform> _usernameTipsParent;
    std::vector<std::uint64_t> _actualTasks;
    std::vector<engine::Ref<UsernameTip>> _tips;

    const std::string& InputFieldValue() const;
    void SetSearcherText(const std::string& username);
    void Submit(const std::string& value);

    void Start() override;
    engine::Task<void> SearchUsers(std::string text);

  private:
    void CreateTip(const std::string& username);
    void SearchEnded(const std::string& value);
    void DeleteAllTips();

    std::uint64_t nextSearch_ = 0;
};

}  // namespace forest
