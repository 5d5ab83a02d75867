#pragma once

#include <QList>

#include <optional>

// Gathers the changes of one stream and says when to report them: `settle`
// seconds after the last change, so that a burst is reported once, but never
// later than `maxWait` seconds after the first, so that a steady stream
// (a camera sending a photo every half second) is reported as it goes.
// Times are seconds of a monotonic clock; changes closer than `gap` to the
// one kept before count once. Pure: the caller owns the clock and the timer.
class ChangeWindow {
public:
    ChangeWindow(double settle, double maxWait, double gap)
        : m_settle(settle), m_maxWait(maxWait), m_gap(gap)
    {
    }

    // A change at `t`; gives when the report is due.
    double note(double t);
    // A report is waiting.
    bool open() const { return m_first.has_value(); }
    // Ends the window: the times of its changes, oldest first.
    QList<double> take();

private:
    const double m_settle;
    const double m_maxWait;
    const double m_gap;
    std::optional<double> m_first;
    QList<double> m_times;
};
