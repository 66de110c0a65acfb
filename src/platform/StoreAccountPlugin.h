#pragma once
// Stand-in for the app store's account sign-in plug-in. Its six events carry one text each and
// are raised on the main thread (posted through the main-thread queue), as the real plug-in
// delivers them. What a sign-in answers is set by SetLoginResult; by default it fails.
// Thread-safety: call from the main thread; the events are raised there.
#include <string>

#include "engine/Event.h"

namespace platform {

class StoreAccountPlugin {
  public:
    static void Init();
    static void SignIn();
    static void SilentSignIn();
    static void SaveData(const std::string& data);
    static void GetData();

    static engine::Event<const std::string&>& LoginSucceeded();  // the store account id
    static engine::Event<const std::string&>& LoginFailed();     // the plug-in's message
    static engine::Event<const std::string&>& SavedDataSucceeded();
    static engine::Event<const std::string&>& SavedDataFailed();
    static engine::Event<const std::string&>& GetDataSucceeded();
    static engine::Event<const std::string&>& GetDataFailed();

    // What the next sign-ins answer: success with an account id, or failure with a message.
    static void SetLoginResult(bool succeeds, std::string idOrMessage);
    static int SignInCount();
    static void Reset();
};

}  // namespace platform
