#pragma once
// Sprites, textures and templates by address, from the catalogue index under assets/catalogue/.
// Only addresses listed in the index resolve; an address is a key, never a file path.
// Main thread only, except Contains/Find which lock and may be called from any thread.
// Async loads complete on the main thread (through the main-thread queue).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace engine {

class GameObject;
class Transform;

using Texture = Sprite;
using TexturePtr = std::shared_ptr<const Texture>;

class AssetCatalogue {
  public:
    // One-time initialisation (reads the index); every call returns the same task, which the
    // boot can await. A missing or malformed index leaves an empty catalogue and logs.
    static Task<void> InitializeAsync();
    static void Initialize();  // synchronous form for tools and tests
    static bool IsInitialized();

    // Tests and tools: read the index from another folder or from a JSON string.
    // Relative file names of entries resolve under `root`.
    static void LoadIndexFromFile(const std::string& indexPath, const std::string& root);
    static bool LoadIndexFromString(const std::string& json, const std::string& root);
    static void Reset();

    static bool Contains(const std::string& address);
    static std::vector<std::string> SpriteAddresses();

    // Synchronous lookups; nullptr (logged) for an unknown address.
    static SpritePtr LoadSprite(const std::string& address);
    static TexturePtr LoadTexture(const std::string& address);
    static std::optional<std::string> TemplateName(const std::string& address);

    // Complete on the main thread in a later drain of the main-thread queue, with nullptr
    // (or nullopt) for an unknown address. A sprite an earlier async load delivered stays held
    // until the index is replaced, and a later async load of it returns a completed task.
    static Task<SpritePtr> LoadSpriteAsync(const std::string& address);
    static Task<TexturePtr> LoadTextureAsync(const std::string& address);
    static Task<std::optional<std::string>> LoadTemplateAsync(const std::string& address);
    // Instantiates the template an address names under `parent` on the main thread; an empty
    // handle for an unknown address, a template not registered, or a parent gone meanwhile.
    static Task<Ref<GameObject>> InstantiateAsync(const std::string& address,
                                                  Transform* parent = nullptr);

    // A shape sprite made in code (placeholders for objects with no catalogue entry).
    static SpritePtr MakeShape(const std::string& label, Color fill, float width, float height,
                               SpriteShape shape = SpriteShape::RoundedRectangle);

    // True for a file name an index entry may name: relative, no "..", no backslash, no colon.
    static bool IsSafeRelativePath(const std::string& file);
};

}  // namespace engine
