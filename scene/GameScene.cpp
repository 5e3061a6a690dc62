#include "scene/GameScene.h"

#include <algorithm>

#include "game/Controllers/BoostSwipe.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Game/GameController.h"
#include "game/State/UnlockAdverts.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "scene/AdsBuilder.h"
#include "scene/BoostBarBuilder.h"
#include "scene/GameDumpFields.h"
#include "scene/HelpBuilder.h"
#include "scene/HudBuilder.h"
#include "scene/Palette.h"
#include "scene/SoundBuilder.h"
#include "scene/StageBuilder.h"
#include "scene/StageReadyChipBuilder.h"
#include "scene/StageTable.h"
#include "scene/Templates.h"
#include "scene/UiFactory.h"
#include "scene/UpgradeTipBuilder.h"
#include "scene/ToastBuilder.h"
#include "scene/WelcomeBackBuilder.h"
#include "scene/WidgetsBuilder.h"

namespace scene {

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    if (!options.factoryFile.empty()) {
        // A process may run the game more than once (tests): each run reads its own file afresh.
        CoffeeFactoryLoader::Reset();
        CoffeeFactoryLoader::SetPath(options.factoryFile);
    }
    CoffeeFactoryLoader::SetCommit(options.commitSaves);
    CoffeeFactoryLoader::SetRecovery(options.recoverFactory);
    Templates::RegisterAll();
    GameDumpFields::Install(scene);
    const auto& table = StageTable();

    // The game controller sits at the root: the floor is among its descendants.
    auto& canvas = engine::Canvas::Create(scene, "Canvas");
    canvas.clearColor = Palette::Espresso;
    engine::GameObject& root = canvas.gameObject();
    root.AddComponent<GameController>();
    auto& adverts = UnlockAdverts::Of(scene);
    for (const auto& s : table) adverts.neededAdsForStageUnlock.push_back(s.adsToUnlock);
    engine::GameObject& background = UiFactory::Fill(root, "Background");
    UiFactory::AddImage(background, "floor_back", Palette::White);

    // The floor: a vertical scroll view of the stage rows below the HUD.
    engine::GameObject& floor = UiFactory::Fill(root, "Floor");
    floor.transform().SetOffsetMax({0, -HudBuilder::Height});
    // The boost bar sits on the strip kept for the banner (at least its own default), the floor above it.
    const float barBottom = std::max(BoostBarBuilder::BottomStrip, options.floorBottom);
    floor.transform().SetOffsetMin({0, barBottom + BoostBarBuilder::Height});
    UiFactory::AddImage(floor, "", Palette::Clear, true);
    engine::GameObject& viewport = UiFactory::Fill(floor, "Viewport");
    engine::GameObject& content = engine::Scene::CreateChild(viewport, "Content");
    auto& ct = content.transform();
    ct.anchorMin = {0, 1};
    ct.anchorMax = {1, 1};
    ct.pivot = {0.5f, 1};
    ct.sizeDelta = {0, StageBuilder::RowHeight * static_cast<float>(table.size()) + 40};
    for (size_t i = 0; i < table.size(); ++i) StageBuilder::Build(content, static_cast<int>(i), table[i]);
    auto& scroll = floor.AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.viewport = &viewport;
    floor.AddComponent<BoostSwipe>();
    floor.AddComponent<CoffeeFactory>();
    StageReadyChipBuilder::Build(floor, scroll);

    BoostBarBuilder::Build(root, barBottom);
    engine::GameObject& hud = HudBuilder::Build(root);
    // Over the floor and the HUD, under the pop-ups that come after.
    UpgradeTipBuilder::Build(root);
    AdsBuilder::Build(scene, hud, options.servicesUrl);
    WidgetsBuilder::Build(root, options.servicesUrl);
    SoundBuilder::Build(scene);
    HelpBuilder::Build(root);
    WelcomeBackBuilder::Build(root);
    ToastBuilder::Build(root);
}

}  // namespace scene
