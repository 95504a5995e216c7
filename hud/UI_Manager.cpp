#include "hud/UI_Manager.h"

#include "game/Hub.h"

void UI_Manager::OnCreate() { registerInHub(*this); }

void UI_Manager::DisableTutorialCanv() {
    if (engine::GameObject* canvas = tutorialCanvas.get()) canvas->setActive(false);
}
