#pragma once
// The client's settings: where the game server is, its keys, store edition, identifiers,
// time-outs and the data folder. Read from a JSON file whose members carry the names below;
// members not in the file keep their defaults, and the command line may override any of them
// ("name=value"). Every key and password the client uses is here, and nowhere in the code.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
  public:
    std::string scheme = "http";
    std::string host = "127.0.0.1";
    int port = 7350;
    // The game server's key (login) and its runtime HTTP key (RPCs without a session).
    std::string serverKey = "defaultkey";
    std::string httpKey = "defaulthttpkey";
    // One of CafeBazaar, GooglePlay, Myket, IranApps, Bazinama, ZarinPal.
    std::string storeEdition = "CafeBazaar";
    // The app's package id, used in store links, and the store app's own package.
    std::string packageId = "com.forest.boardgame";
    std::string storePackage = "com.farsitel.bazaar";
    std::string moderationUserId;
    std::string pingAddress = "127.0.0.1";
    // Support channels shown on the settings page.
    std::string supportEmail;
    std::string supportChatUrl;
    std::string newsChannelUrl;
    std::string photoHandle;
    // Empty: the platform's per-user data folder (see ResolvedDataDir).
    std::string dataDir;
    // What the stand-in Google and store sign-ins answer: "success", "cancel" or "fail"; empty
    // keeps the stand-in's own answer (not available). Named "google.signin" and "store.signin".
    std::string googleSignIn;
    std::string storeSignIn;
    // Seconds.
    double requestTimeout = 15.0;
    double socketConnectTimeout = 30.0;
    double socketKeepAlive = 7.0;
    double socketSendTimeout = 10.0;

    // scheme://host:port
    std::string BaseUrl() const;
    // dataDir, or $XDG_DATA_HOME/forest, or $HOME/.local/share/forest, or ./forest-data.
    std::string ResolvedDataDir() const;

    // Sets one member from text (numbers parsed, strings as given). Returns false with a reason
    // for an unknown name or a value of the wrong form; the member is then unchanged.
    bool Set(std::string_view name, std::string_view value, std::string* error = nullptr);
    // Applies "name=value" overrides in order; each bad one is logged and skipped. Returns the
    // number applied.
    int ApplyOverrides(const std::vector<std::string>& assignments);

    // Reads the members from JSON text over the defaults. Unknown members are logged and
    // ignored; a member of the wrong type is logged and keeps its default. Malformed text is
    // logged and gives the defaults; ok (when given) is set false then.
    static Settings FromJson(std::string_view text, bool* ok = nullptr);
    // Reads a settings file. A missing or unreadable file, like malformed content, is logged and
    // gives the defaults.
    static Settings Load(const std::string& path, bool* ok = nullptr);
    // The members as a JSON object (keys included: write it only to private files).
    std::string ToJson() const;
    // Names of every member, in declaration order.
    static const std::vector<std::string>& Names();

    // The settings in force; defaults until SetCurrent. Returns a copy, safe from any thread.
    static Settings Current();
    static void SetCurrent(Settings settings);
};

}  // namespace engine
