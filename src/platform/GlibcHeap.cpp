/*
 * Adjusts glibc's malloc through mallopt and malloc_trim, both of which act process-wide.
 */
#include "platform/GlibcHeap.h"

#include <malloc.h>

bool GlibcHeap::useOneArena()
{
    return mallopt(M_ARENA_MAX, 1) == 1;
}

GlibcHeap& GlibcHeap::shared()
{
    static GlibcHeap heap;
    return heap;
}

void GlibcHeap::release()
{
    malloc_trim(0);
}
