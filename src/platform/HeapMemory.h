#pragma once

// The process's heap. Freed memory stays with the allocator for reuse; after
// a burst of large allocations (photos decoded on several threads) it is
// handed back to the system once the burst is over.
class HeapMemory {
public:
    virtual ~HeapMemory() = default;
    // Gives the heap's free pages back to the system. Takes milliseconds
    // and locks the heap meanwhile: call it off the main thread, when no
    // large allocations are under way. Any thread.
    virtual void release() = 0;
};
