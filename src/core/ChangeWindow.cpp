/*
 * Holds one window of change times: each noted change can push the report back up to a cap, and
 * taking them starts afresh.
 */
#include "core/ChangeWindow.h"

#include <algorithm>
#include <utility>

double ChangeWindow::note(double t)
{
    if (!m_first)
        m_first = t;
    if (m_times.isEmpty() || t - m_times.last() >= m_gap)
        m_times.append(t);
    else
        m_times.last() = std::max(m_times.last(), t);
    return std::min(t + m_settle, *m_first + m_maxWait);
}

QList<double> ChangeWindow::take()
{
    m_first.reset();
    return std::exchange(m_times, {});
}
