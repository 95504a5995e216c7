#include "hud/UI_Manager.h"

#include "engine/content/FieldTable.h"

#include "game/GameManager.h"

void UI_Manager::describe(engine::Fields<UI_Manager>& f) {
    f.field("tutorialCanvas", &UI_Manager::tutorialCanvas)
        .command("DisableTutorialCanv", &UI_Manager::DisableTutorialCanv);
}

void UI_Manager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->uiManager = this;
}

void UI_Manager::DisableTutorialCanv() {
    if (engine::GameObject* canvas = tutorialCanvas.get()) canvas->setActive(false);
}
