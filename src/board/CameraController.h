#pragma once
// The board camera: a quick zoom onto the tiles the local player may choose, a slow return to
// the whole board, a zoom-and-shake on doubles jumps, short shakes, and the two-finger pinch
// (kept between half the base size and the base size). `CameraSize` picks the base size from
// the screen's aspect; `CameraShake`, `Follow` and `Magnify` are small view effects beside it.
// Main thread only.
#include <array>
#include <string>

#include "board/BoardServices.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Tween.h"
#include "engine/Vector3.h"

namespace forest {

class CameraController : public engine::Singleton<CameraController>, public BoardCamera {
  public:
    float orginalSize = 6;
    engine::Ref<engine::Camera> cam;
    bool zoomActive = true;
    engine::Ref<engine::GameObject> zoomOn, zoomOff;
    std::array<float, 5> poxXNegative{}, poxXPositive{};
    float poxXNegativeSet = 0;
    float poxXPositiveSet = 0;
    float speed = 0.01f;
    engine::Vector3 currentPos;

    void Awake() override;
    void Start() override;
    void Update() override;

    // BoardCamera.
    void ZoomIn(const BoardPoint& target) override { ZoomIn(target.x, target.y, target.z); }
    void ZoomOut() override;

    void ZoomIn(float x, float y, float z);
    void ZoomCamera(float x, float y, float z, bool shake);
    void ShakeCamera();
    void ZoomOn();
    void ZoomOff();
    void SetOrginalSize(float mainCameraOrthographicSize);
    // One pinch step from the first two touches (positions and movements in pixels).
    void Pinch(engine::Vector2 p0, engine::Vector2 d0, engine::Vector2 p1, engine::Vector2 d1);
    std::vector<std::string> events;  // design events of the zoom switch

    void ZoomOnGameA() { events.push_back("ButtonInGame:ZoomOn"); }
    void ZoomOffGameA() { events.push_back("ButtonInGame:ZoomOff"); }

  private:
    engine::Routine ZoomBack(bool shake);
    engine::Transform* CamTransform() const;
};

class CameraSize : public engine::Singleton<CameraSize> {
  public:
    float screenSize195 = 13.5f, screenSize19 = 13.5f, screenSize18 = 13.5f, screenSize16 = 13.5f,
          screenSize4 = 13.5f, screenSize3 = 13.5f;
    float screenSize195Game = 13.5f, screenSize19Game = 13.5f, screenSize18Game = 13.5f,
          screenSize16Game = 13.5f, screenSize4Game = 13.5f, screenSize3Game = 13.5f;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<CameraController> controller;

    void Awake() override;
    void MenuSizeSet();
    void ResizeFoGame();
    // The sizes an aspect ratio picks, for the menu and for the game.
    float MenuSize(float aspect) const;
    float GameSize(float aspect) const;

  private:
    float Aspect() const;
};

class CameraShake : public engine::Singleton<CameraShake> {
  public:
    engine::Ref<engine::Transform> camTransform;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    engine::Vector3 originalPos;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Shake() { shakeDuration = 0.5f; }
};

class Follow : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetLastPos;
    engine::Tween tween;
    void Start() override;
    void Update() override;
};

class Magnify : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> o;
    bool orbit = false;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    engine::Routine Late();
};

}  // namespace forest
