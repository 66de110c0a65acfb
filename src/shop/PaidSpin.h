#pragma once
// The paid prize wheel as the purchase grant reaches it: the prize the server chose and the turn
// to it. The wheel's screen implements it; SpinWheelRecorder stands in where there is none.
#include <vector>

namespace forest {

class PaidSpin {
  public:
    virtual void SetRewarded(int prize) = 0;  // the wheel's `rewarded`
    virtual void CallBackSpine() = 0;         // turns the wheel to `rewarded`

  protected:
    ~PaidSpin() = default;
};

class SpinWheelRecorder final : public PaidSpin {
  public:
    int rewarded = 0;
    std::vector<int> spins;  // `rewarded` at each CallBackSpine

    void SetRewarded(int prize) override { rewarded = prize; }
    void CallBackSpine() override { spins.push_back(rewarded); }
};

}  // namespace forest
