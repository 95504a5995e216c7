#pragma once
// A time body's records, newest first, at most `kCapacity` of them: adding one to a full ring drops
// the oldest. The storage is taken once, at the first record, and never grows or shrinks afterwards,
// so recording costs no allocation per physics step; a ring that never records takes no storage.
#include <cstddef>
#include <memory>

template <class Record> class RecordRing {
public:
    /// A body keeps at most this many records (the van's and every car's alike).
    static constexpr size_t kCapacity = 161;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Storage taken (0 until the first record, then kCapacity records for good).
    size_t storageBytes() const { return slots_ ? kCapacity * sizeof(Record) : 0; }

    /// The record `i` steps back from the newest (0 is the newest). `i` must be below size().
    const Record& operator[](size_t i) const { return slots_[(newest_ + i) % kCapacity]; }
    const Record& front() const { return (*this)[0]; }
    const Record& back() const { return (*this)[size_ - 1]; }

    /// Adds the newest record; a full ring loses its oldest first.
    void pushFront(const Record& r) {
        if (!slots_) slots_ = std::make_unique<Record[]>(kCapacity);
        newest_ = (newest_ + kCapacity - 1) % kCapacity;
        slots_[newest_] = r;
        if (size_ < kCapacity) ++size_;
    }
    /// Removes the newest record. Does nothing on an empty ring.
    void popFront() {
        if (size_ == 0) return;
        newest_ = (newest_ + 1) % kCapacity;
        --size_;
    }
    /// Removes the oldest record. Does nothing on an empty ring.
    void popBack() {
        if (size_ > 0) --size_;
    }
    /// Forgets every record; the storage is kept.
    void clear() {
        size_ = 0;
        newest_ = 0;
    }

private:
    std::unique_ptr<Record[]> slots_;
    size_t newest_ = 0;  // slot of the newest record
    size_t size_ = 0;
};
