// The sending page's cost of taking a snapshot: the same snapshot again (the
// common case of a redraw with nothing new) and a changed one (a new log line
// and new figures) and a changed figure alone, each the median of 100
// applications, offscreen.
#include "ui/window/SyncPage.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianUs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SyncPage page;
    page.resize(1000, 900);
    page.QWidget::show();
    SyncPageSnapshot s = SyncPageSnapshot::demo(QStringLiteral("live"));
    while (s.log.size() < 200)
        s.log.append(s.log.at(s.log.size() % 6));
    page.show(s);
    QApplication::processEvents();

    std::vector<double> same, changed;
    QElapsedTimer clock;
    for (int i = 0; i < 100; ++i) {
        const SyncPageSnapshot copy = s;
        clock.start();
        page.show(copy);
        QApplication::processEvents();
        same.push_back(clock.nsecsElapsed() / 1000.0);
    }
    for (int i = 0; i < 100; ++i) {
        s.pending = i;
        s.uploadedSession += 1;
        s.log.prepend(QStringLiteral("10:%1:00  ⬆ ส่ง 1 รูป · DSC_%2.JPG").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i));
        s.log.removeLast();
        clock.start();
        page.show(s);
        QApplication::processEvents();
        changed.push_back(clock.nsecsElapsed() / 1000.0);
    }
    std::vector<double> figures;
    for (int i = 0; i < 100; ++i) {
        s.pending = 1000 + i;
        clock.start();
        page.show(s);
        QApplication::processEvents();
        figures.push_back(clock.nsecsElapsed() / 1000.0);
    }
    std::printf("sending page, changed figure only: median %.1f us\n", medianUs(figures));
    std::printf("sending page, unchanged snapshot: median %.1f us\n", medianUs(same));
    std::printf("sending page, changed snapshot (new log line and figures): median %.1f us\n", medianUs(changed));
    return 0;
}
