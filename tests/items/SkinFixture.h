#pragma once
// What the face-skin, loadout and avatar-picture tests share: sprite loads the test completes
// (held addresses wait for Release, unknown ones fail, the rest load at once), and the loadout's
// and the face-skin shop's scene objects.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "items/SkinSprites.h"

namespace forest::skintest {

struct ScriptedSprites {
    std::set<std::string> held, unknown;
    std::map<std::string, std::deque<engine::TaskCompletionSource<engine::SpritePtr>>> pending;

    ScriptedSprites() {
        skinsprites::SetSource([this](const std::string& address) {
            if (unknown.count(address)) return engine::FromResult(engine::SpritePtr());
            if (held.count(address)) {
                pending[address].emplace_back();
                return pending[address].back().GetTask();
            }
            return engine::FromResult(Sprite(address));
        });
    }
    ~ScriptedSprites() {
        for (auto& [address, loads] : pending)
            for (auto& load : loads) load.SetResult(nullptr);
        skinsprites::SetSource({});
    }
    ScriptedSprites(const ScriptedSprites&) = delete;
    ScriptedSprites& operator=(const ScriptedSprites&) = delete;

    // The oldest held load of the address finishes.
    void Release(const std::string& address) {
        auto& loads = pending.at(address);
        auto load = std::move(loads.front());
        loads.pop_front();
        load.SetResult(Sprite(address));
    }

    static engine::SpritePtr Sprite(const std::string& address) {
        static std::map<std::string, engine::SpritePtr> made;
        auto& sprite = made[address];
        if (!sprite)
            sprite = engine::AssetCatalogue::MakeShape(address, engine::Color::White(), 8, 8);
        return sprite;
    }
    // The label of the sprite an object shows; "" for none.
    template <class Target>
    static std::string Shows(const Target* target) {
        auto sprite = target ? target->sprite() : nullptr;
        return sprite ? sprite->address : std::string();
    }
};

// Four overlay renderers, hidden, under `parent`: glasses, mask, hat, moustache.
struct Overlays {
    engine::SpriteRenderer *glasses, *mask, *hat, *mustache;

    explicit Overlays(engine::GameObject* parent) {
        for (auto** o : {&glasses, &mask, &hat, &mustache}) {
            auto* go = engine::GameObject::Create("overlay", parent->transform());
            go->SetActive(false);
            *o = go->AddComponent<engine::SpriteRenderer>();
        }
    }
    // Which overlays are shown, in the order glasses, mask, hat, moustache.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* o : {glasses, mask, hat, mustache}) out.push_back(o->gameObject()->activeSelf());
        return out;
    }
};

}  // namespace forest::skintest
