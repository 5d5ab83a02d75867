#include "PageGallery.h"

#include "core/Tab.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/UIScale.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PreflightPage.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/StudioBannerView.h"
#include "ui/window/StudioSample.h"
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
    for (const QString& state : PreflightPageSnapshot::demoStates())
        list.append({rawValue(Tab::preflight), state});
    list.append({rawValue(Tab::overview), QStringLiteral("placeholder")});
    list.append({QStringLiteral("banners"), QStringLiteral("all")});
    return list;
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
    } else if (shot.tab == QLatin1String("banners")) {
        // The notice banners the overview shows, one of each look.
        auto* sheet = new PageScroll;
        const auto studio = StudioSample::make({});
        using K = StudioBannerKind;
        for (const K& kind : {K::appOlder(QStringLiteral("2026.10.07"), QUrl(QStringLiteral("https://example.com/download"))),
                              K::of(K::Case::captive), K::stuck(12, 148), K::of(K::Case::badKey), K::of(K::Case::closing),
                              K::of(K::Case::pluginJustUpdated), K::deviceLimit(3)}) {
            auto* banner = new StudioBannerView([](const BannerAction&) {});
            banner->show(StudioBannerItem::make(kind, studio));
            sheet->column()->addWidget(banner);
        }
        sheet->column()->addStretch(1);
        w->setPage(Tab::overview, sheet);
    } else if (tab == Tab::preflight) {
        auto* page = new PreflightPage({[] {}, [] {}});
        page->show(PreflightPageSnapshot::demo(shot.state));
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
    auto* scroll = qobject_cast<QScrollArea*>(w->currentPage());
    if (!scroll)
        scroll = w->currentPage()->findChild<QScrollArea*>();
    if (scroll) {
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
