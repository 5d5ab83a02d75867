#include "PageGallery.h"

#include "core/Tab.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/UIScale.h"
#include "ui/overview/OverviewPage.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/SyncPage.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QStyle>

#include <cmath>

namespace PageGallery {

QList<Shot> shots()
{
    QList<Shot> list;
    for (const QString& state : SyncPageSnapshot::demoStates())
        list.append({rawValue(Tab::sync), state});
    for (const QString& state : SettingsPageSnapshot::demoStates())
        list.append({rawValue(Tab::settings), state});
    for (const QString& state : overviewStates())
        list.append({rawValue(Tab::overview), state});
    return list;
}

QStringList overviewStates()
{
    return {QStringLiteral("ready"), QStringLiteral("paused"), QStringLiteral("unlimited"), QStringLiteral("cameras"),
            QStringLiteral("strips"), QStringLiteral("empty")};
}

OverviewSnapshot overviewDemo(const QString& state)
{
    if (state == QLatin1String("paused"))
        return OverviewSnapshot::demo(true);
    if (state == QLatin1String("unlimited"))
        return OverviewSnapshot::demo(false, true);
    if (state == QLatin1String("cameras"))
        return OverviewSnapshot::demoMulti();
    OverviewSnapshot s = OverviewSnapshot::demo();
    if (state == QLatin1String("strips")) {
        // Every strip and notice at once, over a status that needs attention.
        s.status = {LightLevel::warn, QStringLiteral("Lightroom ไม่ได้เฝ้าโฟลเดอร์"),
                    QStringLiteral("เปิด Lightroom แล้วกด Auto Import"), true};
        s.silencedUntil = s.now.addSecs(300);
        TrashedFolder today{QStringLiteral("Wedding_Old"), QStringLiteral("/home/a/Pictures/Vorbel_OUT/Wedding_Old"),
                            s.now.addSecs(-3600), 4, s.now.addSecs(-60), false};
        TrashedFolder older = today;
        older.name = QStringLiteral("Party_June");
        older.path = QStringLiteral("/home/a/Pictures/Studio/Party_June");
        older.trashedAt = s.now.addDays(-3);
        older.pendingNewPhotos = 0;
        s.trashed = {today, older};
        SoonDeleted soon;
        soon.meta = s.hero->meta;
        soon.days = 3;
        soon.dateText = QStringLiteral("3 ต.ค. 69");
        SoonDeleted due = soon;
        due.meta.title = QStringLiteral("งานรับปริญญา");
        due.days = 0;
        due.dateText = QStringLiteral("30 ก.ย. 69");
        s.deleteSoon = {soon, due};
        s.pluginMismatchPath = QStringLiteral("~/Pictures/Lightroom_Export");
        s.createdEvent = s.hero->meta;
        s.banners = {StudioNotice{QStringLiteral("quota"), LightLevel::warn, QStringLiteral("พื้นที่สตูดิโอใกล้เต็ม"),
                                  QStringLiteral("ลบงานเก่าในหน้า โปรเจ็ค & แกลเลอรี เพื่อคืนพื้นที่")}};
    } else if (state == QLatin1String("empty")) {
        // No event yet, nothing sent, FTP off, quota still being read.
        s.hero.reset();
        s.emptyTitle = QStringLiteral("ยังไม่มีงานที่กำลังถ่าย");
        s.emptyDetail = QStringLiteral("ส่งรูปเข้าโฟลเดอร์งานใหม่ แอพจะสร้าง QR ให้เอง หรือสร้างงานในหน้า โปรเจ็ค & แกลเลอรี");
        s.emptyCanOpenWeb = true;
        s.recent.clear();
        s.feed.clear();
        s.hourly = {};
        s.sentToday = 0;
        s.eventPhotos.reset();
        s.shutterToWeb.reset();
        s.studioUsage.reset();
        s.studioName.reset();
    }
    return s;
}

QList<double> sizes()
{
    return {UIScale::minimum, 1.0, UIScale::maximum};
}

QPalette palette(bool dark)
{
    if (!dark)
        return QApplication::style()->standardPalette();
    QPalette p;
    const QColor window(36, 36, 38), base(28, 28, 30), text(235, 235, 240);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 60));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(235, 235, 245, 150));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

std::unique_ptr<MainWindow> window(const Shot& shot)
{
    auto w = std::make_unique<MainWindow>(QStringLiteral("1.0.0 (1)"));
    const Tab tab = parseTab(shot.tab).value_or(Tab::overview);
    if (tab == Tab::sync) {
        auto* page = new SyncPage;
        page->show(SyncPageSnapshot::demo(shot.state));
        w->setPage(tab, page);
    } else if (tab == Tab::overview) {
        auto* page = new OverviewPage;
        page->show(overviewDemo(shot.state));
        w->setPage(tab, page);
    } else if (tab == Tab::settings) {
        SettingsPageActions actions;
        actions.logout = [] {};
        actions.sendReport = [] {};
        actions.reinstallPlugin = [] {};
        actions.openAdmin = [] {};
        actions.setLoginItem = [](bool) {};
        actions.setAlertSound = [](bool) {};
        auto* page = new SettingsPage(actions);
        page->show(SettingsPageSnapshot::demo(shot.state));
        w->setPage(tab, page);
    }
    Sidebar::State side;
    side.pending = shot.state == QLatin1String("failing") ? 148 : 12;
    side.ftpText = QStringLiteral("FTP ปิดอยู่");
    side.footer = {false, true, shot.state == QLatin1String("failing") ? 2 : 0, QStringLiteral("12.4 GB / 50 GB")};
    w->sidebar()->show(side);
    w->showTab(tab);

    const int width = MainWindow::minimumWidthFor(UIScale::shared().factor());
    w->resize(width, 640);
    w->show();
    QApplication::processEvents();
    // Tall enough that the page's whole column shows without scrolling.
    int height = 640;
    if (auto* scroll = w->currentPage()->findChild<QScrollArea*>()) {
        QWidget* content = scroll->widget();
        content->layout()->activate();
        height = std::max(height, content->heightForWidth(scroll->viewport()->width()) + w->menuWidget()->height() + 8);
        height = std::max(height, content->sizeHint().height() + w->menuWidget()->height() + 8);
    }
    w->resize(width, height);
    QApplication::processEvents();
    return w;
}

QString fileName(const Shot& shot, bool dark, double size)
{
    return QStringLiteral("%1-%2-%3-%4.png")
        .arg(shot.tab, shot.state, dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(static_cast<int>(std::round(size * 100)));
}

} // namespace PageGallery
