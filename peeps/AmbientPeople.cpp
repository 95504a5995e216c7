/*
 * Picks the animation once, so settings changed after the first frame have no effect.
 */
#include "peeps/AmbientPeople.h"

#include <string>

#include "engine/anim/Animator.h"

void AmbientPeople::OnFirstFrame() {
    anim = getComponent<engine::Animator>();
    engine::Animator* a = anim.get();
    // Without an animator the bystander stays as it is.
    if (!a) return;
    if (dancer) {
        a->setBool("Dancer", true);
        // danceID 3 fires "Dance3".
        if (guitar)
            a->setBool("Guitar", true);
        else
            a->setTrigger("Dance" + std::to_string(danceID));
    } else if (shooter) {
        a->setTrigger("Shoot" + std::to_string(shootID));
    }
}
