#include "app/scenes/BoardScreen.h"

#include <algorithm>

#include "board/BoardFile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace forest {

BoardScreen BuildBoardScreen(const std::string& name, int dice1, int dice2) {
    BoardScreen screen;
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
