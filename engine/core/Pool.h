#pragma once
// An object pool: hands out idle objects again instead of making new ones.
//
//   get():      an idle object (the newest one released) or, when none is idle, a new one from the
//               create action; then the on-get action.
//   release(x): the on-release action; then x is kept idle, or, when `maxSize` objects are idle
//               already, handed to the on-destroy action instead.
// The pool does not check whether a released object is idle already: releasing one twice keeps it twice
// (and hands it out twice). Every action but create may be left empty.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

template <class T> class ObjectPool {
public:
    struct Actions {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
    };

    /// `defaultCapacity` reserves room for that many idle objects; no object is created in advance.
    ObjectPool(Actions actions, size_t defaultCapacity = 10, size_t maxSize = 10000)
        : actions_(std::move(actions)), maxSize_(maxSize) {
        idle_.reserve(defaultCapacity);
    }

    T get() {
        T obj;
        if (idle_.empty()) {
            obj = actions_.create();
            ++countAll_;
        } else {
            obj = std::move(idle_.back());
            idle_.pop_back();
        }
        if (actions_.onGet) actions_.onGet(obj);
        return obj;
    }

    void release(T obj) {
        if (actions_.onRelease) actions_.onRelease(obj);
        if (idle_.size() < maxSize_) {
            idle_.push_back(std::move(obj));
        } else {
            --countAll_;
            if (actions_.onDestroy) actions_.onDestroy(obj);
        }
    }

    /// Destroys every idle object.
    void clear() {
        for (T& o : idle_) {
            if (actions_.onDestroy) actions_.onDestroy(o);
            --countAll_;
        }
        idle_.clear();
    }

    size_t countInactive() const { return idle_.size(); }
    size_t countAll() const { return countAll_; }
    /// Handed out and not released; 0 when an object released twice is idle twice over.
    size_t countActive() const { return countAll_ > idle_.size() ? countAll_ - idle_.size() : 0; }
    size_t maxSize() const { return maxSize_; }

private:
    Actions actions_;
    size_t maxSize_;
    std::vector<T> idle_;
    size_t countAll_ = 0;
};

}  // namespace engine
