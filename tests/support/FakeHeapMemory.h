#pragma once

#include "platform/HeapMemory.h"

#include <atomic>

// The test double: counts the releases (they come from worker threads).
class FakeHeapMemory : public HeapMemory {
public:
    std::atomic<int> releases{0};

    void release() override { ++releases; }
};
