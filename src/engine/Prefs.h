#pragma once
// Stored settings: a typed key-value store that survives restarts.
//
// Values live in a SQLite file (mode 0600) in the data folder; every write is its own atomic
// transaction, so a crash leaves each key with its old or its new value, never a torn one. Reads
// come from a cache filled when the store opens. A key holds one kind of value; reading it as
// another kind gives the default. Tests use the in-memory store (UseMemory). Thread-safe.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefs {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static std::vector<int> GetIntArray(std::string_view key, std::vector<int> defaultValue = {});
    static void SetIntArray(std::string_view key, const std::vector<int>& values);
    static std::vector<std::string> GetStringArray(std::string_view key,
                                                   std::vector<std::string> defaultValue = {});
    static void SetStringArray(std::string_view key, const std::vector<std::string>& values);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Deletes every key but `keep` in one transaction: a crash leaves the old or the new store.
    static void DeleteAllExcept(const std::vector<std::string>& keep);
    // Writes are committed as they happen; Save also folds the write-ahead log into the file.
    static void Save();

    // Switches to an empty in-memory store (the file store, if open, is closed untouched).
    static void UseMemory();
    // Opens (creating if needed) the store file at path. On failure logs the reason, switches to
    // an empty in-memory store and returns false; the file is left as it was.
    static bool UseFile(const std::string& path);
    // The file in use, or "" for the in-memory store.
    static std::string CurrentPath();
    // The default file: kFileName in the data folder of the current settings. The first use of
    // any call above opens it when neither UseMemory nor UseFile has been called.
    static std::string DefaultPath();
    static constexpr const char* kFileName = "prefs.sqlite";

    // Writes gathered and committed as one transaction: after a crash the store holds all of
    // them or none. Nothing is written before Commit; a batch dropped uncommitted writes nothing.
    class Batch {
      public:
        Batch& SetInt(std::string_view key, int value);
        Batch& SetFloat(std::string_view key, float value);
        Batch& SetString(std::string_view key, std::string_view value);
        Batch& SetIntArray(std::string_view key, const std::vector<int>& values);
        // Applies the writes in order (a later write of a key wins) and empties the batch.
        // False when the file store refused the transaction; the in-run values still change,
        // as a single failed write leaves them.
        bool Commit();
        bool empty() const { return writes_.empty(); }

      private:
        friend class Prefs;
        struct Write;
        std::vector<std::shared_ptr<const Write>> writes_;
    };
};

}  // namespace engine
