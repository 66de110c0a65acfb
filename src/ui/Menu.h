#pragma once
// The panel framework's panels: the interface the panel stack drives, and its two bases, a plain
// scene component and a scene singleton, which share one body. A panel only changes its canvas
// group: a hidden panel stays active in the scene, invisible and without input.
// Main thread only.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class IMenu {
  public:
    virtual bool IsShown() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetBackButtonHandler(std::function<void()> onBack) = 0;

  protected:
    ~IMenu() = default;
};

// The body both bases share; Base is the engine class the panel derives from.
template <class Base>
class MenuBody : public Base, public IMenu {
  public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> backButton;  // may be empty

    bool IsShown() const override { return isShown_; }
    void Show() override { SetShown(true); }
    void Hide() override { SetShown(false); }
    // Listeners are only ever added: a second call makes one click run both handlers.
    void SetBackButtonHandler(std::function<void()> onBack) override {
        if (auto* button = backButton.TryGet())
            button->onClick.AddListener([onBack = std::move(onBack)] { onBack(); });
    }

  private:
    void SetShown(bool shown) {
        if (auto* group = canvasGroup.TryGet()) {
            group->alpha = shown ? 1.0f : 0.0f;
            group->blocksRaycasts = shown;
        } else {
            engine::log().error("{}: panel has no canvas group", this->name());
        }
        isShown_ = shown;
    }

    bool isShown_ = false;
};

class Menu : public MenuBody<engine::Behaviour> {};

// One instance per panel type, reachable through the singleton base.
template <class T>
class SingletonMenu : public MenuBody<engine::Singleton<T>> {};

}  // namespace forest
