#pragma once
// The voice-chat service as the party voice uses it: a service layer to initialise, a voice
// client per player with login sessions (states and state events), channel sessions (audio and
// text states, connect, keyed participants with added, before-removed and updated events) and
// the microphone's mute. This is the in-process stand-in: one registry joins every client's
// channel sessions of the same name, so a test's players hear each other; login and connect
// outcomes, speech and audio presence are scripted through the registry. Tokens come from a
// `VoiceTokenSource`; the stand-in's are unsigned and carry no key. Every completion and event
// is raised on the main thread, through its queue. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Task.h"

namespace platform {

enum class VoiceLoginState { LoggedOut, LoggingIn, LoggedIn, LoggingOut };
enum class VoiceConnectionState { Disconnected, Connecting, Connected, Disconnecting };
enum class VoiceChannelType { NonPositional, Positional, Echo };

struct VoiceAccountId {
    std::string name;         // unique account name
    std::string displayName;  // the login name
};

struct VoiceChannelId {
    std::string name;
    VoiceChannelType type = VoiceChannelType::NonPositional;
    bool operator==(const VoiceChannelId&) const = default;
};

// Tokens for a login and for a channel connect. The client holds no signing key: a real source
// asks the game server; the stand-in's tokens are unsigned.
class VoiceTokenSource {
  public:
    virtual ~VoiceTokenSource() = default;
    virtual std::string LoginToken(const VoiceAccountId& account) = 0;
    virtual std::string ConnectToken(const VoiceAccountId& account,
                                     const VoiceChannelId& channel) = 0;
};

class UnsignedVoiceTokens final : public VoiceTokenSource {
  public:
    std::string LoginToken(const VoiceAccountId& account) override;
    std::string ConnectToken(const VoiceAccountId& account, const VoiceChannelId& channel) override;
};

class VoiceChannelSession;

class VoiceParticipant {
  public:
    std::string key;
    VoiceAccountId account;
    bool isSelf = false;
    VoiceChannelSession* channelSession = nullptr;

    bool InAudio() const { return inAudio_; }
    bool SpeechDetected() const { return speech_; }
    bool LocalMute() const { return localMute_; }
    void SetLocalMute(bool muted);
    // The name of the property that changed ("InAudio", "SpeechDetected", "LocalMute").
    engine::Event<const std::string&> PropertyChanged;

  private:
    friend class VoiceRegistry;
    bool inAudio_ = true, speech_ = false, localMute_ = false;
};

using VoiceDone = std::function<void(std::optional<std::string> error)>;

class VoiceChannelSession : public std::enable_shared_from_this<VoiceChannelSession> {
  public:
    VoiceChannelId channel;
    VoiceAccountId account;  // the local account this session belongs to

    const std::map<std::string, std::shared_ptr<VoiceParticipant>>& Participants() const {
        return participants_;
    }
    engine::Event<const std::string&> ParticipantAdded;     // after, by key
    engine::Event<const std::string&> ParticipantRemoving;  // before, by key
    engine::Event<const std::string&> ParticipantUpdated;   // after, by key
    engine::Event<const std::string&> TextMessageAdded;
    engine::Event<const std::string&> PropertyChanged;  // "AudioState", "TextState"
    VoiceConnectionState AudioState() const { return audio_; }
    VoiceConnectionState TextState() const { return text_; }

    void BeginConnect(bool connectAudio, bool connectText, bool transmit, std::string token,
                      VoiceDone done);
    void Disconnect();

  private:
    friend class VoiceRegistry;
    friend class VoiceLoginSession;
    std::map<std::string, std::shared_ptr<VoiceParticipant>> participants_;
    VoiceConnectionState audio_ = VoiceConnectionState::Disconnected;
    VoiceConnectionState text_ = VoiceConnectionState::Disconnected;
    bool deleted_ = false;
};

class VoiceLoginSession : public std::enable_shared_from_this<VoiceLoginSession> {
  public:
    VoiceAccountId account;
    VoiceLoginState State() const { return state_; }
    engine::Event<const std::string&> PropertyChanged;  // "State"

    // Presence subscriptions are not modelled: the party asks for none.
    void BeginLogin(std::string token, VoiceDone done);
    std::shared_ptr<VoiceChannelSession> GetChannelSession(const VoiceChannelId& channel);
    std::vector<std::shared_ptr<VoiceChannelSession>> ChannelSessions() const;
    void DeleteChannelSession(const VoiceChannelId& channel);
    void Logout();

  private:
    void SetState(VoiceLoginState state);
    VoiceLoginState state_ = VoiceLoginState::LoggedOut;
    std::vector<std::shared_ptr<VoiceChannelSession>> channels_;
};

struct VoiceInputDevices {
    bool muted = false;
};

class VoiceClient {
  public:
    std::shared_ptr<VoiceLoginSession> GetLoginSession(const VoiceAccountId& account);
    VoiceInputDevices& AudioInputDevices() { return devices_; }
    bool Initialized() const { return initialized_; }
    void Initialize() { initialized_ = true; }
    // Logs every session out.
    void Cleanup();
    void Uninitialize() { initialized_ = false; }

  private:
    std::map<std::string, std::shared_ptr<VoiceLoginSession>> sessions_;
    VoiceInputDevices devices_;
    bool initialized_ = false;
};

// The service layer: initialised once before a voice client is made (again after a logout).
class VoiceService {
  public:
    // Completes on the main thread; fails while the registry says so.
    static engine::Task<void> InitializeAsync();
};

// What the stand-in service shares between the clients of one process, and the test's script.
class VoiceRegistry {
  public:
    static VoiceRegistry& Shared();
    void Reset();

    // The next login / connect fails with this message.
    void FailNextLogin(std::string message) { loginFailure_ = std::move(message); }
    void FailNextConnect(std::string message) { connectFailure_ = std::move(message); }
    void FailInitialize(bool fail) { initializeFails_ = fail; }
    bool InitializeFails() const { return initializeFails_; }
    // The account's speech / audio presence, as every client's participant of it shows.
    void SetSpeaking(const std::string& accountName, bool speaking);
    void SetInAudio(const std::string& accountName, bool inAudio);
    // The service drops the account from its channels (every client sees it leave).
    void Drop(const std::string& accountName);
    // Accounts connected to a channel, in order of connect.
    std::vector<std::string> Members(const std::string& channelName) const;
    // The last tokens handed to a login and a connect.
    const std::string& LastLoginToken() const { return lastLoginToken_; }
    const std::string& LastConnectToken() const { return lastConnectToken_; }

    // Used by the sessions.
    std::optional<std::string> TakeLoginFailure(const std::string& token);
    std::optional<std::string> TakeConnectFailure(const std::string& token);
    void Connect(const std::shared_ptr<VoiceChannelSession>& session);
    void Disconnect(VoiceChannelSession& session);

  private:
    struct Member {
        std::weak_ptr<VoiceChannelSession> session;
        VoiceAccountId account;
        bool speaking = false, inAudio = true;
    };
    static void Add(VoiceChannelSession& session, const Member& member);
    static void Remove(VoiceChannelSession& session, const std::string& key);
    std::map<std::string, std::vector<Member>> channels_;
    std::optional<std::string> loginFailure_, connectFailure_;
    bool initializeFails_ = false;
    std::string lastLoginToken_, lastConnectToken_;
};

}  // namespace platform
