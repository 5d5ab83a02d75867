#pragma once

#include "platform/TrayWatch.h"

// The test double: a tray that comes and goes when the test says so.
class FakeTrayWatch : public TrayWatch {
public:
    explicit FakeTrayWatch(bool available = false)
        : m_available(available)
    {
    }

    bool available() const override { return m_available; }

    void set(bool available)
    {
        if (available == m_available)
            return;
        m_available = available;
        emit availableChanged(available);
    }

private:
    bool m_available;
};
