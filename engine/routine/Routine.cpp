#include "engine/routine/Routine.h"

#include <algorithm>

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.wakeTime = p.scheduler->gameTime() + static_cast<double>(seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    p.wakeCount = p.scheduler->frame();
}

void WaitPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::PhysicsStep;
    p.wakeCount = p.scheduler->stepsDone();
}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineId RoutineScheduler::start(LifeId owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    h.promise().scheduler = this;
    RoutineId id{nextId_++};
    entries_.push_back({h, owner, id, false});
    resumeEntry(entries_.size() - 1);
    return id;
}

bool RoutineScheduler::ownerGone(Entry& e) {
    if (e.owner.index == 0 || Object::find(e.owner)) return false;
    // Its behaviour has been freed without stopping it: it ends with its owner.
    e.stopped = true;
    needsCompact_ = true;
    return true;
}

void RoutineScheduler::resumeEntry(size_t index) {
    // Entries never move while a routine body runs (compaction waits until nothing is resuming), but
    // the body may start routines, which can grow the vector: index, never hold a reference across.
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = WaitKind::None;
    ++resuming_;
    h.resume();
    --resuming_;
    if (h.done()) entries_[index].stopped = true;
    if (entries_[index].stopped) needsCompact_ = true;
    if (resuming_ == 0 && needsCompact_) compact();
}

void RoutineScheduler::compact() {
    needsCompact_ = false;
    auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
    std::vector<Routine::Handle> toDestroy;
    for (auto it = dead; it != entries_.end(); ++it) toDestroy.push_back(it->handle);
    entries_.erase(dead, entries_.end());
    // Destroying a frame runs destructors of its locals; do it after the list is consistent again.
    for (auto h : toDestroy) h.destroy();
}

void RoutineScheduler::stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id && !e.stopped) {
            e.stopped = true;
            needsCompact_ = true;
        }
    if (resuming_ == 0 && needsCompact_) compact();
}

void RoutineScheduler::stopAll(LifeId owner) {
    for (Entry& e : entries_)
        if (e.owner == owner && !e.stopped) {
            e.stopped = true;
            needsCompact_ = true;
        }
    if (resuming_ == 0 && needsCompact_) compact();
}

void RoutineScheduler::stopEverything() {
    for (Entry& e : entries_) e.stopped = true;
    needsCompact_ = !entries_.empty();
    if (resuming_ == 0 && needsCompact_) compact();
}

void RoutineScheduler::resumeFrameWaits(double gameTime, uint64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
    // Only routines that were waiting when this pass began; ones started during it wait for the next.
    ++resuming_;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped || ownerGone(entries_[i])) continue;
        const auto& p = entries_[i].handle.promise();
        // A small tolerance so that six waits of 1/60 s add up to 0.1 s as they should.
        if ((p.wait == WaitKind::Seconds && gameTime + 1e-7 >= p.wakeTime) ||
            (p.wait == WaitKind::Frame && frame > p.wakeCount))
            resumeEntry(i);
    }
    --resuming_;
    if (resuming_ == 0 && needsCompact_) compact();
}

void RoutineScheduler::resumePhysicsWaits(uint64_t stepsDone) {
    stepsDone_ = stepsDone;
    ++resuming_;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped || ownerGone(entries_[i])) continue;
        const auto& p = entries_[i].handle.promise();
        if (p.wait == WaitKind::PhysicsStep && stepsDone > p.wakeCount) resumeEntry(i);
    }
    --resuming_;
    if (resuming_ == 0 && needsCompact_) compact();
}

size_t RoutineScheduler::running() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.stopped ? 0 : 1;
    return n;
}

}  // namespace engine
