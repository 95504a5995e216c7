/*
 * Ties notes to transforms and hands over those whose transform moved, keeping the note's listed
 * flag in step with its list.
 */
#include "engine/core/detail/TransformWatch.h"

#include "engine/core/Transform.h"

namespace engine::core_detail {

void setWatch(Transform& t, TransformWatch* watch) {
    t.watch_ = watch;
    if (watch) watch->transform = &t;
}

TransformWatch* watchOf(const Transform& t) { return t.watch_; }

void dropWatch(TransformWatch& watch) {
    // Nulling the entry instead of erasing it keeps the stored index of each later note valid.
    if (watch.listed) (*watch.list)[watch.index] = nullptr;
    watch.listed = false;
    if (watch.transform && watch.transform->watch_ == &watch) watch.transform->watch_ = nullptr;
    watch.transform = nullptr;
}

void takeMoved(MovedList& list, std::vector<TransformWatch*>& out) {
    out.clear();
    for (TransformWatch* w : list)
        if (w) {
            w->listed = false;
            out.push_back(w);
        }
    list.clear();
}

}  // namespace engine::core_detail
