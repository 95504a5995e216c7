#pragma once
// Replaces the system pointer's image at its first frame: the game's own pointer over the level on a
// desktop. Headless the request is kept and nothing is drawn; a texture that cannot be had leaves the
// system's pointer, with a log line.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/TextureRef.h"

class MyCursor : public engine::Behaviour {
public:
    TT_COMPONENT(MyCursor);
    TT_FIELD(engine::TextureRef, myCursor, engine::Required{});  // "icon:Pointer", or a PNG under textures/
    TT_FIELD(engine::Vec2, hotSpot){0, 0};  // pixels from the image's top-left corner: where it points

    void OnFirstFrame() override;
};
