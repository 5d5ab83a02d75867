#include "PageGallery.h"

#include "core/Tab.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/UIScale.h"
#include "ui/onboarding/OnboardingPage.h"
#include "ui/onboarding/UpgradeSheet.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/SyncPage.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace PageGallery {

QList<Shot> shots()
{
    QList<Shot> list;
    for (const QString& state : SyncPageSnapshot::demoStates())
        list.append({rawValue(Tab::sync), state});
    for (const QString& state : SettingsPageSnapshot::demoStates())
        list.append({rawValue(Tab::settings), state});
    list.append({rawValue(Tab::overview), QStringLiteral("placeholder")});
    for (const QString& state : OnboardingSnapshot::demoStates())
        list.append({QStringLiteral("onboarding"), state});
    list.append({QStringLiteral("upgrade"), QStringLiteral("job")});
    list.append({QStringLiteral("upgrade"), QStringLiteral("plain")});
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
    if (shot.tab == QLatin1String("onboarding")) {
        auto* setup = new OnboardingPage;
        setup->show(OnboardingSnapshot::demo(shot.state));
        w->setGate(setup, [](Tab t) { return t != Tab::manual; });
    } else if (shot.tab == QLatin1String("upgrade")) {
        // The sheet drawn in the page's place.
        const UpgradeNotice notice{QDateTime(QDate(2026, 7, 7), QTime(9, 5)),
                                   shot.state == QLatin1String("job") ? QStringLiteral("Test 0612") : QString()};
        auto* holder = new PageScroll;
        QVBoxLayout* layout = holder->column();
        layout->addWidget(new UpgradeSheet(notice, [] {}, [] {}, shot.state == QLatin1String("job") ? std::function<void()>([] {}) : std::function<void()>()));
        w->setGate(holder, [](Tab) { return true; });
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
