#include "app/scenes/BoardScreen.h"

#include <algorithm>
#include <cmath>

#include "board/BoardFile.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace forest {

namespace {

constexpr float kGroundPatch = 3.0f;  // world units a grass patch covers

// The forest floor under the board, out past the edges of the view (with room for a wider
// window), in patches of one seamless grass sprite.
void LayGround(const engine::Vector3& centre, float halfWidth, float halfHeight) {
    auto grass = engine::AssetCatalogue::LoadSprite("board/ground-1");
    if (!grass) return;
    auto* ground = engine::GameObject::Create("Ground");
    const int across = static_cast<int>(std::ceil(halfWidth / kGroundPatch));
    const int down = static_cast<int>(std::ceil(halfHeight / kGroundPatch));
    for (int y = -down; y <= down; ++y) {
        for (int x = -across; x <= across; ++x) {
            auto* patch = engine::GameObject::Create("Grass", ground->transform());
            patch->transform()->SetPosition({centre.x + kGroundPatch * static_cast<float>(x),
                                             centre.y + kGroundPatch * static_cast<float>(y), 0});
            auto* r = patch->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(grass);
            r->size = {kGroundPatch, kGroundPatch};
            r->sortingOrder = -1;
        }
    }
}

}  // namespace

BoardScreen BuildBoardScreen(const std::string& name, int dice1, int dice2) {
    BoardScreen screen;
    engine::AssetCatalogue::Initialize();  // the board's art, when nothing has read the index yet
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    screen.camera = cameraObject->AddComponent<engine::Camera>();

    auto model = LoadBoard(name);
    if (!model) return screen;

    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const auto& tile : model->tiles) {
        const auto& p = tile.position;
        if (first) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            first = false;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    cameraObject->transform()->SetPosition({(minX + maxX) / 2, (minY + maxY) / 2, -10});
    // Fit both ways on the current screen, with a margin of about one tile.
    const float aspect = screen.camera->aspect() > 0 ? screen.camera->aspect() : 16.0f / 9.0f;
    screen.camera->orthographicSize = std::max((maxY - minY) / 2, (maxX - minX) / 2 / aspect) + 1;
    // Between the grass patches the clear colour is the grass's own.
    screen.camera->backgroundColor = {0.14f, 0.31f, 0.23f, 1.0f};
    const float view = screen.camera->orthographicSize;
    LayGround(cameraObject->transform()->position(), view * std::max(aspect, 2.0f) + kGroundPatch,
              view * std::max(1.0f, 1.0f / aspect) + kGroundPatch);

    auto* root = engine::GameObject::Create("Board");
    screen.board = PathManager::Build(root, std::move(*model));
    if (dice1 <= 0 && dice2 <= 0) return screen;

    screen.dice = std::make_unique<TurnDice>();
    screen.dice->diceNumber1 = dice1;
    screen.dice->diceNumber2 = dice2;
    screen.dice->dice1Status = dice1 > 0;
    screen.dice->dice2Status = dice2 > 0;
    BoardSearchOptions options;
    options.zoomIn = false;
    options.dimPawns = false;
    screen.search = std::make_unique<BoardSearch>(screen.board->state(), *screen.dice,
                                                  screen.board->services, options);
    screen.search->currentPosition = screen.board->model().StartTile();
    screen.search->ActivePath();
    screen.board->Refresh();
    return screen;
}

}  // namespace forest
