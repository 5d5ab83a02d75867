// The sending page's cost of taking a snapshot: the same snapshot again (the
// common case of a redraw with nothing new) and a changed one (a new log line
// and new figures) and a changed figure alone, each the median of 100
// applications, offscreen, with the log's usual 200 lines and with 5000.
#include "ui/window/SyncPage.h"

#include "PageBenchSupport.h"

#include <QApplication>

#include <cstdio>

namespace {

struct Figures {
    double same;
    double changed;
    double figure;
};

// Applies snapshots with a log of `lines` lines to a fresh page.
Figures measure(int lines)
{
    SyncPage page;
    page.resize(1000, 900);
    page.QWidget::show();
    SyncPageSnapshot s = SyncPageSnapshot::demo(QStringLiteral("live"));
    const QStringList sample = s.log;
    while (s.log.size() < lines)
        s.log.append(sample.at(s.log.size() % sample.size()));
    page.show(s);
    QApplication::processEvents();

    Figures f;
    f.same = bench::unchangedUs(page, s);
    f.changed = bench::changedUs(page, s, [&s](int i) {
        s.pending = i;
        s.uploadedSession += 1;
        s.log.prepend(QStringLiteral("10:%1:00  ⬆ ส่ง 1 รูป · DSC_%2.JPG").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i));
        s.log.removeLast();
    });
    f.figure = bench::changedUs(page, s, [&s](int i) { s.pending = 1000 + i; });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    // The in-app log keeps 200 lines; the longer one shows what a log costs as it grows.
    for (const int lines : {200, 5000}) {
        const Figures f = measure(lines);
        std::printf("sending page, %d log lines, unchanged snapshot: median %.1f us\n", lines, f.same);
        std::printf("sending page, %d log lines, changed snapshot (new log line and figures): median %.1f us\n",
                    lines, f.changed);
        std::printf("sending page, %d log lines, changed figure only: median %.1f us\n", lines, f.figure);
    }
    return 0;
}
