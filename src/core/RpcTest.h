#pragma once
// A developer check of the server: once started, calls the RPC "test" every half second and
// ignores the reply. Calls are not awaited, so a slow server lets them pile up. Nothing in the
// game starts it.
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

class RpcTest : public engine::Singleton<RpcTest> {
  public:
    // Starts one more loop; a second call runs two side by side.
    void StartRpc();
    // One call: a re-login first when the session is not connected.
    void Rpc();

  private:
    engine::Routine Loop();
    engine::Task<void> RunRpc();
};

}  // namespace forest
