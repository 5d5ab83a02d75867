#pragma once

#include <QString>

#include <mutex>
#include <optional>

// The previous device identifier, announced beside the new one until the back
// end has accepted the change-over. Read from whatever thread builds a
// request, cleared on the main thread.
class DevicePrev {
public:
    explicit DevicePrev(std::optional<QString> value) : m_value(std::move(value)) {}

    std::optional<QString> get() const
    {
        std::lock_guard guard(m_lock);
        return m_value;
    }

    void clear()
    {
        std::lock_guard guard(m_lock);
        m_value.reset();
    }

private:
    mutable std::mutex m_lock;
    std::optional<QString> m_value;
};
