#pragma once
// Ping read-out: measures the round trip to the game server over and over while the object lives
// and writes "PING  <ms>ms" into its label after every echo, "PING  -1ms" after a failed one. The
// echo is the time a TCP connect to the address's game port takes (echo requests need privileges
// the client does not have).
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"

namespace forest {

// A failed echo reports kFailedMilliseconds as its time.
struct PingReply {
    static constexpr int kFailedMilliseconds = -1;
    bool ok = false;
    int milliseconds = kFailedMilliseconds;
};

class CheckPing : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> PingText;
    std::string address;  // empty: the settings' ping address
    int port = 0;         // 0: the settings' game server port

    engine::Routine StartPing(std::string address);
    void CheckPingIp(const std::string& address);
    void ping(const PingReply& reply);
    void OnJoinedLobby();

    // Blocking; never call on the main thread.
    static PingReply Echo(const std::string& address, int port, int timeoutMs = 2000);

  protected:
    void Start() override;
};

}  // namespace forest
