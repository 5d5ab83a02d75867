#pragma once

// What the page benchmarks share: drawing offscreen, and the time a page
// takes to apply a snapshot (the events it posts handled), as the median of
// 100 applications.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace bench {

constexpr int kPageRounds = 100;

// Draws offscreen unless the platform is chosen from outside.
inline void offscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Microseconds of page.show(snapshot) and the event loop run after it.
template <typename Page, typename Snapshot>
double showUs(Page& page, const Snapshot& snapshot)
{
    QElapsedTimer clock;
    clock.start();
    page.show(snapshot);
    QApplication::processEvents();
    return clock.nsecsElapsed() / 1000.0;
}

// The median of applications of `snapshot` that `change(i)` changes before each.
template <typename Page, typename Snapshot, typename Change>
double changedUs(Page& page, Snapshot& snapshot, Change change)
{
    std::vector<double> samples;
    for (int i = 0; i < kPageRounds; ++i) {
        change(i);
        samples.push_back(showUs(page, snapshot));
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The median of applications of an equal copy of `snapshot` (the redraw with nothing new).
template <typename Page, typename Snapshot>
double unchangedUs(Page& page, const Snapshot& snapshot)
{
    Snapshot copy = snapshot;
    return changedUs(page, copy, [&](int) { copy = snapshot; });
}

} // namespace bench
