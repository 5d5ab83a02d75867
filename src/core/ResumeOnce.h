#pragma once

#include <mutex>

// A one-shot guard: a continuation that can be completed both by an answer
// and by a time-out takes it first and is resumed only when take() is true.
class ResumeOnce {
public:
    // True the first time it is called, from whatever thread; false after that.
    bool take()
    {
        std::lock_guard guard(m_lock);
        if (m_done)
            return false;
        m_done = true;
        return true;
    }

private:
    std::mutex m_lock;
    bool m_done = false;
};
