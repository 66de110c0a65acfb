/*
 * Turns typed text into suggested usernames and puts a chosen one back into the field. A change of
 * the text starts a SearchUsers coroutine, and several may be waiting at once; `_actualTasks`
 * holds their numbers and decides whose reply may replace the tips. A tapped tip calls
 * SetSearcherText, which fills the field and removes the tips. The end of an edit first settles
 * the tips and then tests for a submit.
 */
#include "social/UsernameSearcher.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "ui/PlayerText.h"

namespace forest {

SearchResult SearchResult::FromJson(const std::string& text) {
    const auto parsed = nlohmann::json::parse(text);
    SearchResult result;
    for (const auto& name : parsed.at("usernames"))
        result.usernames.push_back(name.get<std::string>());
    return result;
}

// --- tip --------------------------------------------------------------------------------------

void UsernameTip::Init(const std::string& username, UsernameSearcher* searcher) {
    // The cleaned name is what goes into the field on a tap; the form made by ForLabel is for
    // display alone.
    username_ = PlayerText::Clean(username, PlayerText::kNameLimit);
    searcher_ = searcher;
    if (auto* label = _usernameText.TryGet())
        label->SetText(PlayerText::ForLabel(username_, PlayerText::kNameLimit));
    if (auto* button = _tipButton.TryGet()) button->onClick.AddListener(this, [this] { Select(); });
}

void UsernameTip::Select() {
    if (auto* searcher = searcher_.TryGet()) searcher->SetSearcherText(username_);
}

// --- field ------------------------------------------------------------------------------------

const std::string& UsernameSearcher::InputFieldValue() const {
    static const std::string kEmpty;
    return _inputField ? _inputField->text() : kEmpty;
}

void UsernameSearcher::Start() {
    auto* field = _inputField.TryGet();
    if (!field) return;
    field->onValueChanged.AddListener(
        this, [this](const std::string& text) { engine::Forget(SearchUsers(text)); });
    field->onEndEdit.AddListener(this, [this](const std::string& text) {
        SearchEnded(text);
        Submit(text);
    });
}

// `text` is taken by value so that it survives the wait for the reply, whatever becomes of the
// event's string.
engine::Task<void> UsernameSearcher::SearchUsers(std::string text) {
    if (text.empty()) co_return;
    const auto search = ++nextSearch_;
    _actualTasks.push_back(search);
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) throw std::runtime_error("no session");
        const auto reply = co_await session->Client().RpcAsync(*session->Session, kSearchRpc, text);
        engine::log().info("username search reply: {}", reply.payload);
        const auto result = SearchResult::FromJson(reply.payload);
        // Another search still in flight: its reply, not this one, decides the tips.
        if (_actualTasks.size() == 1) {
            DeleteAllTips();
            // Seven names give five tips; an empty name among the first five is skipped without
            // drawing in a sixth.
            const auto shown = std::min(result.usernames.size(), kMaxTips);
            for (std::size_t i = 0; i < shown; ++i) {
                if (!result.usernames[i].empty()) CreateTip(result.usernames[i]);
            }
        }
    } catch (const std::exception& e) {
        engine::log().error("Could not search users ({})", e.what());
    }
    // Runs after a failure too, or the list would never get back to one entry and no later reply
    // would be shown. With searches 1 and 2 waiting, reply 1 finds two entries and is dropped,
    // then reply 2 finds itself alone.
    std::erase(_actualTasks, search);
}

void UsernameSearcher::CreateTip(const std::string& username) {
    auto* go = engine::Object::Instantiate(
        tipTemplate, _usernameTipsParent ? _usernameTipsParent->transform() : nullptr);
    auto* tip = go->GetComponent<UsernameTip>();
    if (!tip) {
        engine::log().error("username tip template is invalid: no tip on it");
        engine::Object::Destroy(go);
        return;
    }
    tip->Init(username, this);
    _tips.push_back(tip);
}

void UsernameSearcher::DeleteAllTips() {
    // A tap under way on a tip still completes before the tip goes.
    for (const auto& tip : _tips) {
        if (auto* t = tip.TryGet()) engine::Object::Destroy(t->gameObject(), kTipDestroyDelay);
    }
    _tips.clear();
}

void UsernameSearcher::SetSearcherText(const std::string& username) {
    // Without notify, as a change event would start a search for the chosen name and could bring
    // tips back.
    if (auto* field = _inputField.TryGet()) field->SetTextWithoutNotify(username);
    DeleteAllTips();
}

void UsernameSearcher::SearchEnded(const std::string&) {
    auto* area = _usernameTipsParent.TryGet();
    if (!area) return;
    const engine::Vector2 pointer =
        engine::Input::touchCount() > 0
            ? engine::Input::GetTouch(0).position
            : engine::Vector2{engine::Input::mousePosition().x, engine::Input::mousePosition().y};
    // An edit that ends with the pointer over the tips keeps them, so that the tap can reach one.
    if (!area->ContainsScreenPoint(pointer)) DeleteAllTips();
}

void UsernameSearcher::Submit(const std::string& value) {
    // An edit can end without Return, so the key is tested as well as the text.
    if (!value.empty() && engine::Input::GetKeyDown(engine::KeyCode::Return)) OnSubmit.Raise();
}

}  // namespace forest
