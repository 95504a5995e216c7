#pragma once
// The level flow of code-made scenes (tests/game/LevelWorld.h) with a small HUD in every level scene:
// a canvas with UI_Manager and each object it refers to, made in code, and a time manager whose flux
// charge the tests set by hand. The cash label's authored text is "$$$", so that it is told apart
// from any balance.
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "game/LevelWorld.h"
#include "hud/UI_Manager.h"
#include "rewind/TimeManager.h"

namespace hudtest {

inline constexpr const char* kAuthoredCash = "$$$";

/// The HUD of the scene loaded now.
struct Hud {
    UI_Manager* ui = nullptr;
    TimeManager* time = nullptr;
    engine::GameObject* restart = nullptr;
    engine::GameObject* next = nullptr;
    engine::GameObject* rewind = nullptr;
    engine::GameObject* victory = nullptr;
    engine::GameObject* particles = nullptr;
    engine::GameObject* tapToRelease = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::CanvasGroup* barGroup = nullptr;
    engine::CanvasGroup* clockGroup = nullptr;
    engine::Image* clock = nullptr;
    engine::Slider* bar = nullptr;
    engine::Text* cash = nullptr;
    engine::Text* level = nullptr;
};

class HudWorld : public leveltest::LevelWorld {
public:
    HudWorld() {
        engine::UiCanvas::install(engine);
        onBuild = [this](const std::string&) { build(); };
    }

    /// Starts the game and runs the frames that load the saved level and start its HUD.
    void startLevel() {
        start();
        frames(2);
    }

    Hud hud;

private:
    engine::GameObject& child(engine::GameObject& parent, const char* name, bool active = true) {
        engine::GameObject& o = engine.createObject(name, &parent.transform());
        o.setActive(active);
        return o;
    }

    void build() {
        hud = Hud{};
        hud.time = &addObject<TimeManager>("TimeManager");
        engine::GameObject& canvas = engine.createObject("Canvas");
        hud.restart = &child(canvas, "Restart", false);
        hud.next = &child(canvas, "Next", false);
        hud.rewind = &child(canvas, "Rewind", false);
        hud.victory = &child(canvas, "Victory", false);
        hud.particles = &child(canvas, "VictoryParticles", false);
        hud.tapToRelease = &child(canvas, "TapToRelease", false);
        hud.tutorial = &child(canvas, "Tutorial");
        engine::GameObject& bar = child(canvas, "FluxBar");
        hud.barGroup = &bar.addComponent<engine::CanvasGroup>();
        hud.barGroup->alpha = 0;
        hud.bar = &child(bar, "Bar").addComponent<engine::Slider>();
        hud.bar->setValue(1);
        engine::GameObject& clock = child(canvas, "FluxClock");
        hud.clockGroup = &clock.addComponent<engine::CanvasGroup>();
        hud.clockGroup->alpha = 0;
        engine::GameObject& clockImage = child(clock, "Clock");
        clockImage.transform().setLocalScale(engine::Vec3(2, 2, 1));  // an authored scale other than 1
        hud.clock = &clockImage.addComponent<engine::Image>();
        hud.cash = &child(canvas, "Cash").addComponent<engine::Text>();
        hud.cash->setText(kAuthoredCash);
        hud.level = &child(canvas, "Level").addComponent<engine::Text>();
        hud.level->setText("Level");

        UI_Manager& ui = canvas.addComponent<UI_Manager>();
        ui.restartButton = hud.restart;
        ui.nextButton = hud.next;
        ui.rewindImg = hud.rewind;
        ui.victory = hud.victory;
        ui.victoryParticles = hud.particles;
        ui.timeFluxBarCanv = hud.barGroup;
        ui.timeFluxClockCanv = hud.clockGroup;
        ui.clockImg = hud.clock;
        ui.timeSlider = hud.bar;
        ui.cashTxt = hud.cash;
        ui.levelText = hud.level;
        ui.tapToRelease = hud.tapToRelease;
        ui.tutorialCanvas = hud.tutorial;
        hud.ui = &ui;
    }
};

}  // namespace hudtest
