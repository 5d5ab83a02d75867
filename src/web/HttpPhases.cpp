#include "web/HttpPhases.h"

namespace {

// Samples kept per window, about: the window's start is known to this part of it.
constexpr double kSamplesPerWindow = 32;

} // namespace

void HttpPhases::start(double t)
{
    m_taken.assign(1, {t, 0});
    m_replyFrom.reset();
}

bool HttpPhases::overdue(double t, qint64 taken, bool whole)
{
    if (m_taken.empty())
        return false;
    if (whole && !m_replyFrom)
        m_replyFrom = t;
    if (m_replyFrom)
        return t - *m_replyFrom > m_timeout;

    if (m_taken.size() > 1 && t - m_taken[m_taken.size() - 2].first < m_timeout / kSamplesPerWindow)
        m_taken.back() = {t, taken};
    else
        m_taken.emplace_back(t, taken);
    const double windowStart = t - m_timeout;
    while (m_taken.size() > 1 && m_taken[1].first <= windowStart)
        m_taken.pop_front();
    const auto [from, had] = m_taken.front();
    if (from > windowStart)
        return false; // not a whole window since the start
    return double(taken - had) < minRate * (t - from);
}
