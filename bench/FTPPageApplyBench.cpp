// The FTP page's cost of taking a snapshot on a busy day (3 cameras, 900
// photos, 5 photo tiles, a full event list): the same snapshot again (the
// 5-second redraw with nothing new) and a changed one (a new photo: the
// tiles move on, the clock, the figures and the event list change), each
// the median of 100 applications, offscreen.
#include "cameras/FTPPageDemo.h"
#include "cameras/FTPPageState.h"
#include "ui/ftppage/FTPPage.h"

#include "PageBenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// A thumbnail as the thumbnail cache hands it over.
QImage thumbnail(int i)
{
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((40 * i) % 360, 90, 200));
    QPainter(&image).fillRect(0, 200, 480, 120, QColor::fromHsv((90 + 30 * i) % 360, 110, 90));
    return image;
}

FTPEvent upload(const QDateTime& time, const QString& ip, int n)
{
    FTPEvent e;
    e.time = time;
    e.ip = ip;
    e.kind = FTPEventKind::upload;
    e.detail = QStringLiteral("DSC_%1.JPG · 2441 KB · 12.0 วิ · 203 KB/วิ").arg(n);
    return e;
}

FTPPageSnapshot busyDay()
{
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names.append(QStringLiteral("DSC_%1.JPG").arg(900 - i));
    FTPPageSnapshot s = FTPPageDemo::multi(names, FTPRoute::direct);
    for (qsizetype i = 0; i < s.photos.size(); ++i)
        s.photos[i].image = thumbnail(int(i));
    s.stats.receivedToday = 900;
    for (FTPCameraRow& row : s.cameras)
        row.receivedToday = 300;
    s.events.clear();
    for (int i = 0; i < 40; ++i)
        s.events.append(upload(s.now.addSecs(-10 * i), s.cameras[i % 3].ip, 900 - i));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    FTPPageState state;
    FTPPage page(FTPPageActions::none(), state, QStringLiteral("/home/photo"), [] {});
    page.resize(1400, 1000);
    page.QWidget::show();
    FTPPageSnapshot s = busyDay();
    page.show(s);
    QApplication::processEvents();

    const double same = bench::unchangedUs(page, s);
    const double changed = bench::changedUs(page, s, [&s](int i) {
        s.now = s.now.addSecs(5);
        s.stats.receivedToday += 1;
        s.stats.lastReceived = s.now;
        FTPCameraRow& sender = s.cameras[i % 3];
        sender.receivedToday += 1;
        sender.lastReceived = s.now;
        FTPPageSnapshot::Photo newest = s.photos.last();
        newest.id = QStringLiteral("n%1").arg(i);
        newest.name = QStringLiteral("DSC_%1.JPG").arg(901 + i);
        newest.time = s.now;
        newest.camera = sender;
        s.photos.removeLast();
        s.photos.prepend(newest);
        s.events.prepend(upload(s.now, sender.ip, 901 + i));
        s.events.removeLast();
    });
    std::printf("FTP page, unchanged snapshot: median %.1f us\n", same);
    std::printf("FTP page, changed snapshot (new photo, figures, clock, events): median %.1f us\n", changed);
    return 0;
}
