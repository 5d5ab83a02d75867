#include "PageGallery.h"

#include "NoPluginOverview.h"

#include "cameras/FTPPageDemo.h"
#include "cameras/FTPPageState.h"
#include "cameras/FTPSideStatus.h"
#include "core/Tab.h"
#include "ftp/FTPPassword.h"
#include "status/OverviewDemo.h"
#include "ui/ftppage/FTPPage.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/manual/ManualView.h"
#include "ui/onboarding/OnboardingPage.h"
#include "ui/onboarding/UpgradeSheet.h"
#include "ui/overview/OverviewPage.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PreflightPage.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/StudioBannerView.h"
#include "ui/window/StudioSample.h"
#include "ui/window/SyncPage.h"
#include "ui/window/WebTab.h"
#include "web/StudioStanding.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace PageGallery {

namespace {

// The FTP page's demo states by name; "-folds" opens every fold.
const QStringList& ftpStates()
{
    static const QStringList states{QStringLiteral("off"),     QStringLiteral("opening"),  QStringLiteral("waiting"),
                                    QStringLiteral("busy"),    QStringLiteral("loginFail"), QStringLiteral("idle"),
                                    QStringLiteral("live"),    QStringLiteral("multi"),    QStringLiteral("waiting-folds"),
                                    QStringLiteral("live-folds"), QStringLiteral("trash"), QStringLiteral("keyringLocked"),
                                    QStringLiteral("keyringUnreachable"), QStringLiteral("keyringSilent"),
                                    QStringLiteral("keyringUnset"), QStringLiteral("inbox"),
                                    QStringLiteral("inbox-folds"), QStringLiteral("inboxLeft"),
                                    QStringLiteral("inboxLeft-folds")};
    return states;
}

// A stand-in photo: a soft gradient with a horizon.
QImage demoPhoto(int i)
{
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor::fromHsv((200 + 40 * i) % 360, 90, 230));
    sky.setColorAt(1, QColor::fromHsv((30 + 50 * i) % 360, 120, 120));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor::fromHsv((100 + 30 * i) % 360, 110, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(300 + 40 * i, 470), 420, 200);
    return image;
}

// The studio's storage line of the overview's demo, as the sidebar shows it.
QString storageOf(const OverviewSnapshot& overview)
{
    if (!overview.studioUsage)
        return {};
    const StudioUsage& u = *overview.studioUsage;
    return StudioStanding::storageLine(qint64(u.used), qint64(u.max), u.unlimited);
}

FTPPageSnapshot ftpSnapshot(const QString& state)
{
    using Demo = FTPPageDemo::State;
    const QStringList names{"ZIR_5658.jpg", "ZIR_5657.jpg", "ZIR_5656.jpg", "ZIR_5655.jpg", "ZIR_5654.jpg"};
    const QString base = state.section(QLatin1Char('-'), 0, 0);
    FTPPageSnapshot s;
    if (base == QLatin1String("multi"))
        s = FTPPageDemo::multi(names);
    else if (base == QLatin1String("inbox")) {
        // A build without the plug-in: three photos wait in the inbox for
        // the photographer's own editing program.
        s = FTPPageDemo::make(Demo::live, names);
        s.pluginCarried = false;
        s.stats.pending = 3;
        s.steps = FTPPageSnapshot::stepList(true, true, true, false, FTPRoute::lightroom, false);
    } else if (base == QLatin1String("inboxLeft")) {
        // The same three photos left in the inbox after the switch to the
        // direct route, which never sends them, while two new ones are resized.
        s = FTPPageDemo::make(Demo::live, names, FTPRoute::direct);
        s.pluginCarried = false;
        s.stats.leftInInbox = 3;
        s.stats.pending = 2;
    }
    else if (base == QLatin1String("live"))
        s = FTPPageDemo::make(Demo::live, names);
    else if (base == QLatin1String("waiting") || base == QLatin1String("opening"))
        s = FTPPageDemo::make(Demo::waiting);
    else if (base == QLatin1String("busy"))
        s = FTPPageDemo::make(Demo::busy);
    else if (base == QLatin1String("idle"))
        s = FTPPageDemo::make(Demo::idle);
    else if (base == QLatin1String("loginFail"))
        s = FTPPageDemo::make(Demo::loginFail);
    else if (base == QLatin1String("keyringLocked") || base == QLatin1String("keyringUnreachable")
             || base == QLatin1String("keyringSilent"))
        s = FTPPageDemo::make(Demo::keyringLocked);
    else
        s = FTPPageDemo::make(Demo::off);
    if (base == QLatin1String("opening"))
        s.stage = FTPPageSnapshot::Stage::opening;
    // A start without a secret service, where a keyring kept the password,
    // or with one that does not answer.
    if (base == QLatin1String("keyringUnreachable") || base == QLatin1String("keyringSilent")) {
        const bool silent = base == QLatin1String("keyringSilent");
        s.passwordStandInReason = silent ? StandInReason::noAnswer : StandInReason::unreachable;
        s.passwordNote = silent ? FTPPassword::noAnswerNote : FTPPassword::unreachableNote;
        for (FTPEvent& e : s.events)
            e.standInReason = s.passwordStandInReason;
        if (s.loginProblem)
            s.loginProblem->standInReason = s.passwordStandInReason;
    }
    // A secret service without a keyring: the private file keeps the password.
    if (base == QLatin1String("keyringUnset")) {
        s = FTPPageDemo::make(Demo::waiting);
        s.passwordNote = FTPPassword::noCollectionNote;
    }
    // With the folds open the waiting page shows a passed self-test.
    if (state == QLatin1String("waiting-folds"))
        s.testResult = QStringLiteral("สำเร็จ · เครื่องนี้รับไฟล์และเขียนลงโฟลเดอร์ปลายทางได้");
    if (base == QLatin1String("trash")) {
        // Two folders of deleted jobs still receiving photos: one deleted
        // today (restore first), one earlier; and sending switched off.
        s = FTPPageDemo::make(Demo::live, names, FTPRoute::direct);
        s.directSendOff = true;
        s.trashed = {{QStringLiteral("Wedding_Old"), QStringLiteral("/home/photo/Pictures/Vorbel_OUT/Wedding_Old"),
                      s.now.addSecs(-3600), 4, s.now.addSecs(-60), false},
                     {QStringLiteral("Party_June"), QStringLiteral("/home/photo/Pictures/Vorbel_OUT/Party_June"),
                      s.now.addDays(-3), 2, s.now.addSecs(-300), false}};
    }
    for (qsizetype i = 0; i < s.photos.size(); ++i)
        s.photos[i].image = demoPhoto(int(i));
    return s;
}

// The FTP line of the sidebar beside a page that shows the server in `page`.
void followFTP(Sidebar::State& side, const FTPPageSnapshot& page, const QWidget* window)
{
    const FTPSideStatus::Line line = FTPSideStatus::of(page);
    side.ftpColor = Palette::of(window).tint(line.color);
    side.ftpText = line.text;
}

// The sidebar as the application draws it beside the overview's demo: the
// overview's studio, auto-send running, nothing waiting, the FTP server off.
Sidebar::State demoSidebar(const QWidget* window)
{
    const OverviewSnapshot overview = OverviewDemo::make();
    Sidebar::State side;
    followFTP(side, FTPPageDemo::make(FTPPageDemo::State::off), window);
    side.footer = {false, overview.running, overview.issues(), storageOf(overview)};
    return side;
}

} // namespace

QList<Shot> shots()
{
    QList<Shot> list;
    for (const QString& state : SyncPageSnapshot::demoStates())
        list.append({rawValue(Tab::sync), state});
    for (const QString& state : SettingsPageSnapshot::demoStates())
        list.append({rawValue(Tab::settings), state});
    list.append({rawValue(Tab::web), QStringLiteral("page")});
    for (const QString& state : ftpStates())
        list.append({rawValue(Tab::ftp), state});
    for (const QString& state : OnboardingSnapshot::demoStates())
        list.append({QStringLiteral("onboarding"), state});
    list.append({QStringLiteral("upgrade"), QStringLiteral("job")});
    list.append({QStringLiteral("upgrade"), QStringLiteral("plain")});
    for (const QString& state : PreflightPageSnapshot::demoStates())
        list.append({rawValue(Tab::preflight), state});
    list.append({QStringLiteral("banners"), QStringLiteral("all")});
    for (const QString& state : overviewStates())
        list.append({rawValue(Tab::overview), state});
    for (const QString& state : ManualPageSnapshot::demoStates())
        list.append({rawValue(Tab::manual), state});
    // Every page again at its wide form: the FTP page's values in one row of
    // four (from 1220 points) and wider; the overview's wide layout from 1280.
    const QList<Shot> narrow = list;
    for (const Shot& shot : narrow) {
        QList<int> widths{1300};
        if (shot.tab == rawValue(Tab::ftp))
            widths = {1300, 1500};
        else if (shot.tab == rawValue(Tab::overview))
            widths = {1280, 1600};
        for (const int width : widths)
            list.append({shot.tab, shot.state, width});
    }
    return list;
}

QStringList overviewStates()
{
    return QStringList{QStringLiteral("ready"), QStringLiteral("paused"), QStringLiteral("unlimited"),
                       QStringLiteral("cameras"), QStringLiteral("strips"), QStringLiteral("empty")}
        + NoPluginOverview::states();
}

OverviewSnapshot overviewDemo(const QString& state)
{
    if (state == QLatin1String("paused"))
        return OverviewDemo::make(true);
    if (state == QLatin1String("unlimited"))
        return OverviewDemo::make(false, true);
    if (state == QLatin1String("cameras"))
        return OverviewDemo::multi();
    // A build without the plug-in: drawn from its own moment by the adapter.
    if (NoPluginOverview::states().contains(state))
        return NoPluginOverview::make(state);
    OverviewSnapshot s = OverviewDemo::make();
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
        s.banners = {StudioBannerItem::make(StudioBannerKind::stuck(12, 148), std::nullopt)};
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

QStringList trayStates()
{
    return {QStringLiteral("ready"), QStringLiteral("keyringLocked"), QStringLiteral("keyringUnreachable"),
            QStringLiteral("keyringSilent"), QStringLiteral("keyringUnset")};
}

StatusItem::State trayDemo(const QString& state)
{
    // This build's moment of the overview picture of the same name; "ready":
    // the FTP server off and nothing wrong.
    const OverviewInputs in = NoPluginOverview::inputs(state == QLatin1String("ready") ? QStringLiteral("noplugin") : state);
    const StatusSummary summary = StatusSummary::make(in.engine, {}, in.ftp ? &*in.ftp : nullptr, {}, false);
    StatusItem::State s;
    s.level = summary.level;
    s.title = summary.title;
    s.symbol = summary.symbol();
    s.detail = summary.fix.isEmpty() ? QStringLiteral("รูปล่าสุดขึ้นคลาวด์เมื่อครู่") : summary.fix;
    s.page = summary.page;
    s.eventTitle = OverviewDemo::make().hero->meta.title;
    s.sentToday = 38;
    s.running = true;
    s.hasCurrent = true;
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
    // The sidebar says what the page's own state says.
    Sidebar::State side = demoSidebar(w.get());
    if (tab == Tab::sync) {
        auto* page = new SyncPage;
        const SyncPageSnapshot sync = SyncPageSnapshot::demo(shot.state);
        page->show(sync);
        w->setPage(tab, page);
        side.pending = sync.pending;
        side.footer.running = sync.running;
        side.footer.issues = shot.state == QLatin1String("failing") ? 2 : 0;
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
        const PreflightPageSnapshot check = PreflightPageSnapshot::demo(shot.state);
        page->show(check);
        w->setPage(tab, page);
        // The FTP line says what the check's FTP row found: taking photos,
        // on but not taking them, or off.
        for (const PreflightItem& item : check.report ? check.report->items : QList<PreflightItem>{}) {
            if (item.id == PreflightItem::ID::ftp && item.level != PreflightLevel::info)
                followFTP(side, FTPPageDemo::make(item.level == PreflightLevel::ok ? FTPPageDemo::State::waiting
                                                                                    : FTPPageDemo::State::busy),
                          w.get());
        }
    } else if (tab == Tab::overview) {
        auto* page = new OverviewPage;
        const OverviewSnapshot overview = overviewDemo(shot.state);
        page->show(overview);
        w->setPage(tab, page);
        // The paused studio holds its 12 photos; otherwise everything went up.
        side.pending = shot.state == QLatin1String("paused") ? 12 : 0;
        side.footer = {false, overview.running, overview.issues(), storageOf(overview)};
        // The camera block shows only while the FTP server is on; the
        // keyring's states are those of the FTP page's.
        if (shot.state.startsWith(QLatin1String("keyring")))
            followFTP(side, ftpSnapshot(shot.state), w.get());
        else if (overview.camera)
            followFTP(side, FTPPageDemo::multi(), w.get());
    } else if (tab == Tab::settings) {
        SettingsPageActions actions;
        actions.logout = [] {};
        actions.sendReport = [] {};
        actions.reinstallPlugin = [] {};
        actions.openAdmin = [] {};
        actions.setLoginItem = [](bool) {};
        actions.setAlertSound = [](bool) {};
        auto* page = new SettingsPage(actions);
        const SettingsPageSnapshot settings = SettingsPageSnapshot::demo(shot.state);
        page->show(settings);
        w->setPage(tab, page);
        side.footer.storage = settings.storageText;
    } else if (tab == Tab::web) {
        // The studio's pages need the web engine: a plain page stands in for them.
        auto* stand = new QWidget;
        auto* column = new QVBoxLayout(stand);
        column->addWidget((new TextLabel(UIText::body, QStringLiteral("หน้าเว็บของสตูดิโอ")))->secondary(), 0, Qt::AlignCenter);
        w->setPage(tab, new WebTab(stand, [] {}));
    } else if (tab == Tab::manual) {
        auto* page = new ManualView;
        const ManualPageSnapshot manual = ManualPageSnapshot::demo(shot.state);
        page->show(manual);
        w->setPage(tab, page);
        // The live values are those of a server that waits for a camera.
        if (!manual.ftp.switchOff)
            followFTP(side, FTPPageDemo::make(FTPPageDemo::State::waiting), w.get());
    } else if (tab == Tab::ftp) {
        auto* state = new FTPPageState(w.get());
        if (shot.state.endsWith(QLatin1String("-folds"))) {
            for (const QString& fold : {QStringLiteral("steps"), QStringLiteral("adv"), QStringLiteral("phone")})
                state->toggle(fold);
        }
        auto* page = new FTPPage(FTPPageActions::none(), *state, QStringLiteral("/home/photo"), [] {});
        w->setPage(tab, page);
        const FTPPageSnapshot ftp = ftpSnapshot(shot.state);
        page->show(ftp);
        followFTP(side, ftp, w.get());
    }
    if (shot.tab == QLatin1String("onboarding")) {
        auto* setup = new OnboardingPage;
        setup->show(OnboardingSnapshot::demo(shot.state));
        w->setGate(setup, [](Tab t) { return t != Tab::manual; });
        // Set-up is not finished while its steps show.
        side.footer.setup = true;
    } else if (shot.tab == QLatin1String("upgrade")) {
        // The sheet drawn in the page's place.
        const UpgradeNotice notice{QDateTime(QDate(2026, 7, 7), QTime(9, 5)),
                                   shot.state == QLatin1String("job") ? QStringLiteral("Test 0612") : QString()};
        auto* holder = new PageScroll;
        QVBoxLayout* layout = holder->column();
        layout->addWidget(new UpgradeSheet(notice, [] {}, [] {}, shot.state == QLatin1String("job") ? std::function<void()>([] {}) : std::function<void()>()));
        w->setGate(holder, [](Tab) { return true; });
    }
    w->sidebar()->show(side);
    w->showTab(tab);

    int width = MainWindow::minimumWidthFor(UIScale::shared().factor());
    w->resize(width, 640);
    w->show();
    QApplication::processEvents();
    if (shot.width > 0) {
        width += static_cast<int>(std::ceil(shot.width * UIScale::shared().factor())) - w->currentPage()->width();
        w->resize(width, 640);
        // A page takes its arrangement once the resize has been laid out.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Tall enough that the page's whole column shows without scrolling.
    const auto fitHeight = [&w, width] {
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
        // Twice: a page may arrange itself anew once the resize is laid out.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    fitHeight();
    // Pages that lay out by their width arrange themselves anew at the final
    // size (the FTP page without a new snapshot); the overview's cards may
    // take other heights at the new arrangement.
    if (qobject_cast<FTPPage*>(w->currentPage()) || qobject_cast<OverviewPage*>(w->currentPage())) {
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            fitHeight();
        }
    }
    return w;
}

QString fileName(const Shot& shot, bool dark, double size)
{
    const QString state = shot.width > 0 ? QStringLiteral("%1-w%2").arg(shot.state).arg(shot.width) : shot.state;
    return QStringLiteral("%1-%2-%3-%4.png")
        .arg(shot.tab, state, dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(static_cast<int>(std::round(size * 100)));
}

} // namespace PageGallery
