/*
 * Answers sign-ins from a preset result and keeps one saved text in memory. Each request reads or
 * changes the shared state under the mutex, then posts the matching event to the main thread, so
 * listeners run after the request has left the lock. SignIn and SilentSignIn take the same path
 * and both count as sign-ins. Saving and loading need no sign-in first.
 */
#include "platform/StoreAccountPlugin.h"

#include <mutex>

#include "engine/MainThread.h"

namespace platform {
namespace {
std::mutex mutex;
bool loginSucceeds = false;
// Read together with loginSucceeds: an account id when that is true, the failure message when it
// is false.
std::string loginText = "store sign-in is not available";
std::string savedData;
int signIns = 0;

// Captures the event by reference, so it must outlive the queued call; the events passed here are
// function-local statics, which do. The text is owned by the closure.
template <class E>
void RaiseLater(E& event, std::string text) {
    engine::MainThread::Post([&event, text = std::move(text)] { event.Raise(text); });
}

void Login() {
    bool ok;
    std::string text;
    {
        // Result and text are copied together, so a SetLoginResult made before the event is raised
        // does not alter this answer.
        std::lock_guard lock(mutex);
        ok = loginSucceeds;
        text = loginText;
        ++signIns;
    }
    RaiseLater(ok ? StoreAccountPlugin::LoginSucceeded() : StoreAccountPlugin::LoginFailed(),
               std::move(text));
}
}  // namespace

void StoreAccountPlugin::Init() {}
void StoreAccountPlugin::SignIn() {
    Login();
}
void StoreAccountPlugin::SilentSignIn() {
    Login();
}

void StoreAccountPlugin::SaveData(const std::string& data) {
    {
        std::lock_guard lock(mutex);
        savedData = data;
    }
    RaiseLater(SavedDataSucceeded(), data);
}

void StoreAccountPlugin::GetData() {
    std::string data;
    {
        std::lock_guard lock(mutex);
        data = savedData;
    }
    // Before the first SaveData, and after Reset, this succeeds with an empty text.
    RaiseLater(GetDataSucceeded(), std::move(data));
}

#define FOREST_PLUGIN_EVENT(Name)                                   \
    engine::Event<const std::string&>& StoreAccountPlugin::Name() { \
        static engine::Event<const std::string&> event;             \
        return event;                                               \
    }
FOREST_PLUGIN_EVENT(LoginSucceeded)
FOREST_PLUGIN_EVENT(LoginFailed)
FOREST_PLUGIN_EVENT(SavedDataSucceeded)
FOREST_PLUGIN_EVENT(SavedDataFailed)
FOREST_PLUGIN_EVENT(GetDataSucceeded)
FOREST_PLUGIN_EVENT(GetDataFailed)
#undef FOREST_PLUGIN_EVENT

void StoreAccountPlugin::SetLoginResult(bool succeeds, std::string idOrMessage) {
    std::lock_guard lock(mutex);
    loginSucceeds = succeeds;
    loginText = std::move(idOrMessage);
}

int StoreAccountPlugin::SignInCount() {
    std::lock_guard lock(mutex);
    return signIns;
}

// Restores the initial values above; the two sets must be kept equal. Event subscribers are not
// removed.
void StoreAccountPlugin::Reset() {
    std::lock_guard lock(mutex);
    loginSucceeds = false;
    loginText = "store sign-in is not available";
    savedData.clear();
    signIns = 0;
}

}  // namespace platform
