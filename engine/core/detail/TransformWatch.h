#pragma once
#include "engine/core/detail/EngineOnly.h"
// An engine part's note on one transform, so that the part's work each step follows what moved
// instead of looking at every transform it knows (the physics world keeps one per transform that
// its colliders and bodies sit on).
//
// The first change of the transform's world pose (its own or a parent's) after the note was last
// taken off its list puts the note at the end of the list; later changes cost nothing until then.
// The part takes the whole list when it reads the scene (takeMoved), and drops a note it no longer
// needs in O(1), listed or not.
#include <cstddef>
#include <vector>

namespace engine {

class Transform;

namespace core_detail {

struct TransformWatch;
using MovedList = std::vector<TransformWatch*>;  ///< dropped notes leave a null behind

struct TransformWatch {
    MovedList* list = nullptr;  ///< where a change puts the note
    Transform* transform = nullptr;
    size_t index = 0;           ///< its place in `list` while listed
    bool listed = false;

    void moved() {
        if (listed) return;
        listed = true;
        index = list->size();
        list->push_back(this);
    }
};

/// Puts a note on a transform (one part's at a time) and takes it off again (null).
void setWatch(Transform& t, TransformWatch* watch);
TransformWatch* watchOf(const Transform& t);

/// Off its list (its entry becomes null) and off its transform.
void dropWatch(TransformWatch& watch);

/// Moves the notes listed since the last call into `out` (cleared first), nulls left out, and empties
/// the list: each note is listed again at its transform's next change.
void takeMoved(MovedList& list, std::vector<TransformWatch*>& out);

}  // namespace core_detail
}  // namespace engine
