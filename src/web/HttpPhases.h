#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>
#include <utility>

// The time bounds of one HTTP exchange once its connection is made, phase by
// phase. While the request goes out, only a lack of progress ends it: the
// peer took less than `minRate` bytes a second over the last `timeout`
// seconds. A slow but steady link thus sends a body of any size. Once the
// peer has taken the whole request, the reply must be complete within
// `timeout` seconds, so a reply that drips holds its caller no longer.
// Times are seconds of a monotonic clock. Pure: the caller owns the clock.
class HttpPhases {
public:
    static constexpr double minRate = 1024; // bytes a second while the request goes out

    explicit HttpPhases(double timeout)
        : m_timeout(timeout)
    {
    }

    // The request starts going out at `t` (its connection made or reused).
    void start(double t);
    // At `t` the peer has taken `taken` bytes of the body, and all of the
    // request when `whole`. True once the exchange is past its bound; never
    // before start() (the connection has a bound of its own).
    bool overdue(double t, qint64 taken, bool whole);

private:
    double m_timeout;
    // Bytes taken by time, from the last sample at or before the window's
    // start on; samples closer than a small part of the window are merged.
    std::deque<std::pair<double, qint64>> m_taken;
    std::optional<double> m_replyFrom; // when the peer had the whole request
};
