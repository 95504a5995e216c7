/*
 * Hands the game's behaviour types to the content registry in one call. The includes belong to
 * that work: GameManager.h, for example, only forward-declares PeepManager although it has a
 * Ref<PeepManager> field, and the full class comes from peeps/PeepManager.h here.
 */
#include "game/GameTypes.h"

// The registering file sees every field's and every requirement's type complete.
#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextureRefField.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/SocialInit.h"
#include "hud/AlignToCamera.h"
#include "hud/Pulsate.h"
#include "hud/MyCursor.h"
#include "hud/PropMovementScript.h"
#include "hud/SimpleFollow.h"
#include "hud/SliderScripts.h"
#include "hud/StatsExample.h"
#include "hud/UI_Manager.h"
#include "peeps/AmbientPeople.h"
#include "peeps/DoorToShop.h"
#include "peeps/EmojiLink.h"
#include "peeps/GoToPoint.h"
#include "peeps/NavigatioManager.h"
#include "peeps/Peep.h"
#include "peeps/PeepHungry.h"
#include "peeps/PeepManager.h"
#include "peeps/PopUpManager.h"
#include "peeps/Ramp.h"
#include "rewind/TimeBody.h"
#include "rewind/TimeManager.h"
#include "road/EnvironmentManager.h"
#include "road/RoadEraser.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/CarTurner.h"
#include "traffic/Traffic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CargoManager.h"
#include "vehicle/CurbDetector.h"
#include "vehicle/ParkZone.h"
#include "vehicle/PlayerController.h"
#include "vehicle/RoadDetector.h"
#include "vehicle/Wheel.h"

namespace game {

// A new behaviour needs two edits in this file: its header among the includes above and an add
// line below. Types are listed one by one, so one left out is simply not registered by this
// function.
void registerGameTypes(engine::Registry& r) {
    // GameManager stands for the whole list. Registering it elsewhere beforehand would make this
    // return early and leave out the other types, so keep the adds together.
    if (r.has<GameManager>()) return;  // the whole set is registered at once
    r.add<GameManager>();
    // checkGameContent looks for the component type names "GameManager" and "LevelManager" in the
    // start scene, so renaming either class means changing that check and the content as well.
    r.add<LevelManager>();
    r.add<SocialInit>();
    r.add<PlayerController>();
    r.add<Wheel>();
    r.add<RoadDetector>();
    r.add<CurbDetector>();
    r.add<CargoManager>();
    r.add<SimpleFollow>();
    r.add<RoadGeneratorDynamic>();
    r.add<RoadEraser>();
    r.add<EnvironmentManager>();
    r.add<TrafficManager>();
    r.add<Traffic>();
    r.add<CarTurner>();
    r.add<TimeManager>();
    r.add<TimeBody>();
    r.add<ParkZone>();
    r.add<PeepManager>();
    r.add<Peep>();
    r.add<Ramp>();
    r.add<AmbientPeople>();
    r.add<UI_Manager>();
    r.add<NavigatioManager>();
    r.add<PopUpManager>();
    r.add<EmojiLink>();
    r.add<AlignToCamera>();
    r.add<Pulsate>();
    r.add<MyCursor>();
    r.add<SliderScripts>();
    r.add<PropMovementScript>();
    r.add<StatsExample>();
    r.add<PeepHungry>();
    r.add<GoToPoint>();
    r.add<DoorToShop>();
}

}  // namespace game
