#pragma once

#include "platform/HeapMemory.h"

// The C library's heap. By default every thread that allocates at once gets
// an arena of its own, and the free memory at the end of an arena other than
// the first is never given back: each decode thread would keep a photo's
// worth after a burst. With one arena the memory that is free after a burst
// can be given back entirely, while large blocks are still reused between
// photos during the burst (no mapping and zeroing per photo).
class GlibcHeap final : public HeapMemory {
public:
    // One arena for the whole process. Call once at start, before threads
    // are started; returns false when the C library refused it.
    static bool useOneArena();

    static GlibcHeap& shared();

    void release() override;
};
