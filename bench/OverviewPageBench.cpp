// The overview page's cost of taking a snapshot on a busy day (4 cameras,
// 2,000 photos, 12 recent photos in the log, 7 shown): the same snapshot
// again (the redraw with nothing new) and a changed one (a new photo, the
// clock moved, new figures), each the median of 100 applications, offscreen.
#include "status/OverviewDemo.h"
#include "status/OverviewSnapshot.h"
#include "ui/overview/OverviewPage.h"

#include "PageBenchSupport.h"

#include <QApplication>
#include <QImage>

#include <cstdio>

namespace {

OverviewSnapshot busyDay()
{
    OverviewSnapshot s = OverviewDemo::multi();
    while (s.camera->cameras.size() < 4) {
        FTPCameraRow row = s.camera->cameras.last();
        row.id += QStringLiteral("x");
        row.letter = FTPCameraRow::letterOf(static_cast<int>(s.camera->cameras.size()));
        s.camera->cameras.append(row);
    }
    s.sentToday = 2000;
    s.eventPhotos = 2000;
    for (int h = 8; h <= 14; ++h)
        s.hourly[static_cast<size_t>(h)] = 2000 / 7;
    QImage picture(320, 213, QImage::Format_RGB32);
    picture.fill(QColor(120, 140, 160));
    for (OverviewSnapshot::Photo& p : s.recent)
        p.image = picture;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    OverviewPage page;
    page.resize(1400, 1000);
    page.QWidget::show();
    OverviewSnapshot s = busyDay();
    page.show(s);
    QApplication::processEvents();

    const double same = bench::unchangedUs(page, s);
    const double changed = bench::changedUs(page, s, [&s](int i) {
        s.now = s.now.addSecs(1);
        s.sentToday += 1;
        s.hero->photos = *s.hero->photos + 1;
        s.hourly[14] += 1;
        OverviewSnapshot::Photo newest = s.recent.first();
        newest.id = QStringLiteral("n%1").arg(i);
        newest.name = QStringLiteral("DSC_%1.jpg").arg(7000 + i);
        s.recent.prepend(newest);
        s.recent.removeLast();
    });
    std::printf("overview page, unchanged snapshot: median %.1f us\n", same);
    std::printf("overview page, changed snapshot (new photo, figures, clock): median %.1f us\n", changed);
    return 0;
}
