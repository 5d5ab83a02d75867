// The real application on a real X server (Xvfb, started here): the window
// comes up with its sidebar, every tab is reachable by clicking its row, and
// the status menu's quit command ends the event loop cleanly. The built
// program itself is started too, and must show its window and stop cleanly,
// from every screen and without waiting for a name lookup; in a real tray,
// its icon brings its closed window back.
#include "FakeHttp.h"
#include "PrivateBus.h"
#include "ServerRig.h"
#include "SilentNameServer.h"
#include "TestSupport.h"
#include "X11Input.h"
#include "app/AppModel.h"
#include "app/DesktopApp.h"
#include "app/QtThai.h"
#include "ui/window/SlideWindow.h"
#include "FakeSingleInstance.h"
#include "FakeSleepLock.h"
#include "FakeTrayWatch.h"
#include "core/UIState.h"
#include "MemoryCredentialStore.h"
#include "platform/SettingsStore.h"
#include "core/SyncEngine.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SyncPage.h"
#include "ui/overview/OverviewPage.h"
#include "ui/window/StatusItem.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the built program may take to end after a termination request
// before a test gives up on it: its sanitizers and web engine take their
// time on a loaded machine.
constexpr int kEndsWithinMs = 120'000;

pid_t g_xvfb = 0;

// Starts Xvfb on a free display and returns its name (empty on failure).
QByteArray startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    g_xvfb = fork();
    if (g_xvfb == 0) {
        // Dies with the test, and holds none of its output open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t n = 0, got = 0;
    while (got < static_cast<ssize_t>(sizeof buf) - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
        got += n;
        if (buf[got - 1] == '\n')
            break;
    }
    close(fds[0]);
    const QByteArray number = QByteArray(buf, static_cast<int>(got)).trimmed();
    return number.isEmpty() ? QByteArray() : ":" + number;
}

void stopXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
    }
}

class DesktopXvfb : public ::testing::Test {
protected:
    DesktopXvfb()
    {
        settings.setValue("vorbelMode", "web"); // a member installation (its keys would mark an older one)
        settings.setValue("interval", 3600);
        settings.setValue("enabled", false);
    }

    AppModelEnv env()
    {
        SyncEngineEnv sync = SyncEngineEnv::live();
        sync.notify = [](const QString&, const QString&) {};
        sync.probe = [](const QString&, std::function<void(std::optional<int>)> done) {
            QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
        };
        sync.watch = [](const QStringList&, SyncEngineEnv::OnFolderChange) { return std::make_shared<int>(0); };
        AppModelEnv e(home.paths(), settings, std::make_shared<MemoryCredentialStore>(),
                      std::make_shared<FakeSleepLock>(), sync);
        e.ftp.ports = {freePort()};
        e.ftp.checkPort = freePort();
        e.ftp.autoTick = false;
        e.openURL = [](const QUrl&) { return true; };
        return e;
    }

    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
};

// The status menu's command `id`, as opening the menu makes it.
QAction* menuCommand(StatusItem& status, const QString& id)
{
    status.rebuildMenu();
    for (QAction* action : status.menu()->actions()) {
        if (action->data().toString() == id)
            return action;
    }
    return nullptr;
}

TEST_F(DesktopXvfb, ShowsTheSidebarSwitchesEveryTabAndQuitsFromTheMenu)
{
    auto model = std::make_unique<AppModel>(env());
    FakeTrayWatch trays;
    auto desktop = std::make_unique<DesktopApp>(*model, trays);
    MainWindow& window = desktop->window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.sidebar()->isVisible());
    EXPECT_EQ(desktop->windowScreen(), window.screen()->name());

    for (const Tab tab : Tabs::visible()) {
        QAbstractButton* row = window.sidebar()->row(tab);
        ASSERT_TRUE(row && row->isVisible());
        QTest::mouseClick(row, Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return model->ui().tab() == tab && window.tab() == tab; }))
            << rawValue(tab).toStdString();
        EXPECT_TRUE(window.currentPage()->isVisible());
    }

    // Closing the window keeps the application. Plain Xvfb has no tray, so
    // the window goes to the task bar rather than out of sight; the menu's
    // window item brings it back.
    ASSERT_EQ(desktop->statusItem().tray(), nullptr);
    window.close();
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
    QAction* show = menuCommand(desktop->statusItem(), QStringLiteral("window"));
    ASSERT_NE(show, nullptr);
    show->trigger();
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isVisible() && !window.isMinimized(); }));

    QAction* quit = menuCommand(desktop->statusItem(), QStringLiteral("quit"));
    ASSERT_NE(quit, nullptr);
    QTimer::singleShot(0, quit, &QAction::trigger);
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(3);
    });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    desktop.reset();
    model.reset();
}

// Pages are built only while they can be seen: a change while the window is
// in the task bar waits, and is drawn as soon as the window is back. A later
// launch of the application brings the window back.
TEST_F(DesktopXvfb, PagesWaitWhileTheWindowIsAwayAndALaterLaunchBringsItBack)
{
    auto model = std::make_unique<AppModel>(env());
    FakeTrayWatch trays;
    auto desktop = std::make_unique<DesktopApp>(*model, trays);
    FakeSingleInstance instance;
    desktop->follow(instance);
    MainWindow& window = desktop->window();
    // The first-run screen aside: no tab is held.
    window.setGate(new QWidget, [](Tab) { return false; });
    model->ui().setTab(Tab::sync);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* sync = qobject_cast<SyncPage*>(window.page(Tab::sync));
    ASSERT_NE(sync, nullptr);
    const auto logShows = [&](const QString& line) {
        return std::any_of(sync->shown().log.begin(), sync->shown().log.end(),
                           [&](const QString& l) { return l.contains(line); });
    };
    model->engine().appendLog(QStringLiteral("seen line"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return logShows(QStringLiteral("seen line")); }));

    window.close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isMinimized(); }));
    model->engine().appendLog(QStringLiteral("unseen line"));
    // The redraw the change asked for is due now: a timer started after it
    // with the same zero wait fires after it.
    bool later = false;
    QTimer after;
    after.setSingleShot(true);
    QObject::connect(&after, &QTimer::timeout, [&] { later = true; });
    after.start(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return later; }));
    EXPECT_FALSE(logShows(QStringLiteral("unseen line")));

    instance.launchAgain();
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isVisible() && !window.isMinimized(); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return logShows(QStringLiteral("unseen line")); }));
}

// With the icon in a tray, closing the window hides it; the menu's window
// and pre-event commands show it again (the latter on its page). The other
// windows on the screen (the icon's own window in an X11 tray, the
// slideshow, a dialog) are never taken for it, and the slideshow is placed
// by the main window's screen only while the window is shown.
TEST_F(DesktopXvfb, TheMenuShowsTheHiddenWindowWhileOtherWindowsAreShown)
{
    auto model = std::make_unique<AppModel>(env());
    FakeTrayWatch trays(true);
    auto desktop = std::make_unique<DesktopApp>(*model, trays);
    MainWindow& window = desktop->window();
    model->ui().setTab(Tab::sync);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(desktop->statusItem().inTray());
    // As the toolkit makes a tray icon's window on X11.
    QWidget icon(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    icon.setGeometry(0, 0, 24, 24);
    QWidget dialog(nullptr, Qt::Dialog);
    SlideWindow slides(nullptr);
    for (QWidget* other : {&icon, &dialog, static_cast<QWidget*>(&slides)})
        other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));

    const std::pair<QString, Tab> commands[] = {{QStringLiteral("window"), Tab::sync},
                                                {QStringLiteral("preflight"), Tab::preflight}};
    for (const auto& [id, tab] : commands) {
        window.close();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !window.isVisible(); })) << id.toStdString();
        EXPECT_FALSE(window.isMinimized());
        EXPECT_EQ(desktop->windowScreen(), std::nullopt);
        QAction* command = menuCommand(desktop->statusItem(), id);
        ASSERT_NE(command, nullptr);
        command->trigger();
        EXPECT_TRUE(testsupport::waitUntil([&] { return window.isVisible() && !window.isMinimized(); }))
            << id.toStdString();
        EXPECT_EQ(model->ui().tab(), tab);
        EXPECT_EQ(desktop->windowScreen(), window.screen()->name());
    }
}

// The window brought forward by the tray (its window command, a click or a
// double click on the icon) or by a later launch shows the moment it comes
// forward, not that of the last redraw, whether it was hidden, in the task
// bar or behind other windows: the clock moves on without a change that asks
// for a redraw, and the page is drawn anew before anything else runs.
TEST_F(DesktopXvfb, TheWindowComesForwardShowingTheCurrentMoment)
{
    QDateTime clock = QDateTime::currentDateTime();
    AppModelEnv e = env();
    e.now = [&clock] { return clock; };
    auto model = std::make_unique<AppModel>(e);
    FakeTrayWatch trays(true);
    auto desktop = std::make_unique<DesktopApp>(*model, trays);
    FakeSingleInstance instance;
    desktop->follow(instance);
    MainWindow& window = desktop->window();
    window.setGate(new QWidget, [](Tab) { return false; });
    model->ui().setTab(Tab::overview);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* overview = qobject_cast<OverviewPage*>(window.page(Tab::overview));
    ASSERT_NE(overview, nullptr);
    ASSERT_NE(desktop->statusItem().tray(), nullptr);

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the menu's window command", [&] { menuCommand(desktop->statusItem(), QStringLiteral("window"))->trigger(); }},
        {"a click on the icon", [&] { emit desktop->statusItem().tray()->activated(QSystemTrayIcon::Trigger); }},
        {"a double click on the icon",
         [&] { emit desktop->statusItem().tray()->activated(QSystemTrayIcon::DoubleClick); }},
        {"a later launch", [&] { instance.launchAgain(); }},
    };
    const std::pair<const char*, std::function<void()>> away[] = {
        {"hidden", [&] { window.close(); }},
        {"in the task bar", [&] { window.showMinimized(); }},
        {"behind other windows", [] {}},
    };
    for (const auto& [where, send] : away) {
        for (const auto& [way, bring] : ways) {
            const std::string at = std::string(way) + ", " + where;
            send();
            testsupport::processEvents();
            clock = clock.addSecs(3);
            ASSERT_NE(overview->shown().now, clock) << at;
            bring();
            EXPECT_TRUE(window.isVisible() && !window.isMinimized()) << at;
            EXPECT_EQ(overview->shown().now, clock) << at;
        }
    }
}

// The built program's environment: its own home, drawn on the X server.
QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// Starts the built program over `home`, its output with the test's.
bool startProgram(QProcess& app, const QString& home)
{
    app.setProcessEnvironment(programEnvironment(home));
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(VORBEL_APP_BINARY), {});
    return app.waitForStarted();
}

// The built program: its main window appears, and it stops cleanly on a
// termination request. Prints the time from start to the window shown.
TEST(DesktopProgram, StartsShowsItsWindowAndStopsCleanly)
{
    QTemporaryDir home;
    QProcess app;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(startProgram(app, home.path()));
    auto windowShown = [] {
        QProcess probe;
        probe.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QStringLiteral("VORBEL VI VADI")});
        probe.waitForFinished();
        return probe.exitCode() == 0 && probe.readAllStandardOutput().contains("IsViewable");
    };
    ASSERT_TRUE(testsupport::waitUntil(windowShown, std::chrono::seconds(30)));
    std::printf("start-up to window shown: %lld ms\n", static_cast<long long>(clock.elapsed()));
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(kEndsWithinMs));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

// The ids of the program's top-level windows whose lines hold `named`, in
// the screen's order. (Its name is also on a hidden helper window; the
// program's own windows alone carry its class.)
QList<QByteArray> appWindows(const QByteArray& named = {})
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    tree.waitForFinished();
    QList<QByteArray> ids;
    for (const QByteArray& line : tree.readAllStandardOutput().split('\n')) {
        if (line.contains(named + "(\"vorbel-vi-vadi\""))
            ids.append(line.trimmed().split(' ').first());
    }
    return ids;
}

bool viewable(const QByteArray& id)
{
    QProcess probe;
    probe.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(id)});
    probe.waitForFinished();
    return probe.readAllStandardOutput().contains("IsViewable");
}

// The id of the application's main window once it is shown; empty before.
QByteArray shownAppWindow()
{
    // The topmost one that is on the screen: the toolkit's own hidden windows
    // (a closed menu) may carry the name too and stand above it once raised.
    const QList<QByteArray> ids = appWindows("\"VORBEL VI VADI\": ");
    const auto it = std::find_if(ids.rbegin(), ids.rend(), viewable);
    return it != ids.rend() ? *it : QByteArray();
}

// How many of the program's windows are on the screen (the main window, and
// a sheet or a dialog in front of it).
qsizetype shownAppWindows()
{
    const QList<QByteArray> ids = appWindows();
    return std::count_if(ids.begin(), ids.end(), viewable);
}

// Where the window `id` stands among the screen's windows (the stacking order).
qsizetype stackPlace(const QByteArray& id)
{
    QProcess probe;
    probe.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    probe.waitForFinished();
    const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(id + ' '))
            return i;
    }
    return -1;
}

// Two launches of the built program in one desktop session (a private
// session bus): the second brings the first one's window to the front, over
// a window that covered it, and ends; the first keeps running.
TEST(DesktopProgram, ASecondLaunchRaisesTheRunningCopyAndEnds)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    QTemporaryDir home;
    QProcessEnvironment env = programEnvironment(home.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(VORBEL_APP_BINARY), {});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray window;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !(window = shownAppWindow()).isEmpty(); }, std::chrono::seconds(60)));

    // Another window over it.
    QWidget cover(nullptr, Qt::FramelessWindowHint);
    cover.setGeometry(0, 0, 1600, 1000);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    const QByteArray coverId = "0x" + QByteArray::number(static_cast<qulonglong>(cover.winId()), 16);
    const qsizetype appBefore = stackPlace(window), coverPlace = stackPlace(coverId);
    ASSERT_GE(appBefore, 0);
    ASSERT_GE(coverPlace, 0);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(VORBEL_APP_BINARY), {});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The running copy's window changed places with the cover, on the same side each time it is asked.
    const bool appWasBelow = appBefore < coverPlace;
    EXPECT_TRUE(testsupport::waitUntil([&] {
        // (Looked up again: the window system may have made the window anew meanwhile.)
        const qsizetype app = stackPlace(shownAppWindow()), now = stackPlace(coverId);
        return app >= 0 && now >= 0 && (app < now) != appWasBelow;
    }));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(kEndsWithinMs));
    EXPECT_EQ(first.exitCode(), 0);
}

// Starts the built program over `home`, asks it to end once `ready` holds,
// and tells whether it ended, normally and with status 0, before `givenUp`
// held. The bound only stops a hang.
bool endsWhenAsked(const testsupport::TempHome& home, const std::function<bool()>& ready,
                   const std::function<bool()>& givenUp = [] { return false; })
{
    QProcess app;
    if (!startProgram(app, home.path()))
        return false;
    EXPECT_TRUE(testsupport::waitUntil(ready, std::chrono::seconds(60))) << "the program did not get there";
    app.terminate();
    testsupport::waitUntil([&] { return app.state() == QProcess::NotRunning || givenUp(); },
                           std::chrono::milliseconds(kEndsWithinMs));
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
        return false;
    }
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    return true;
}

// What the settings file holds as JSON; an empty object when it is not whole.
QJsonObject settingsOf(const testsupport::TempHome& home)
{
    QFile file(home.paths().settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// A termination request ends the built program whatever it shows: the
// first-run set-up, the upgrade sheet over an older version's settings (a
// window that refuses to close), the pages of a set-up installation, or a
// message box of the studio's page (a dialog run modally). Its settings are
// whole afterwards.
TEST(DesktopProgram, EndsOnATerminationRequestFromEveryScreen)
{
    FakeHttpServer studio([](const FakeHttpRequest& r) {
        if (r.rawPath == "/admin")
            return FakeHttpReply::text(200, "<!doctype html><script>alert('ทดสอบ')</script>");
        return FakeHttpReply::text(404, {});
    });
    ASSERT_TRUE(studio.listen());
    const QByteArray studioURL = "http://127.0.0.1:" + QByteArray::number(studio.port());
    struct Start {
        const char* screen;
        QByteArray settings; // at start; empty: none
        qsizetype windows;   // the program's windows on the screen once it is there
        QString kept;        // a key of the settings file afterwards
    };
    const Start starts[] = {
        {"set-up not done", {}, 1, QStringLiteral("vorbelMode")},
        {"older version's settings", R"({"alertSound": true})", 2, QStringLiteral("r5UpgradePending")},
        {"set up", R"({"vorbelMode": "web", "onboardingDone": true})", 1, QStringLiteral("onboardingDone")},
        {"a message box of the studio's page",
         R"({"vorbelMode": "web", "onboardingDone": true, "webURL": ")" + studioURL + R"("})", 2,
         QStringLiteral("webURL")},
    };
    for (const Start& start : starts) {
        testsupport::TempHome home;
        if (!start.settings.isEmpty())
            home.write(QDir(home.path()).relativeFilePath(home.paths().settingsFile()), start.settings);
        EXPECT_TRUE(endsWhenAsked(home, [&] { return shownAppWindows() == start.windows; })) << start.screen;
        EXPECT_TRUE(settingsOf(home).contains(start.kept)) << start.screen;
    }
}

// A name server that never answers holds no end: the program is gone before
// the lookups it left behind ask again (30 seconds on).
TEST(DesktopProgram, EndsWithoutWaitingForANameLookup)
{
    if (!testsupport::isolated())
        return SilentNameServer::runTestAgainBehindIt();
    SilentNameServer dns;
    testsupport::TempHome home;
    home.write(QDir(home.path()).relativeFilePath(home.paths().settingsFile()),
               R"({"vorbelMode": "web", "onboardingDone": true, "webURL": "http://stalled.example"})");
    EXPECT_TRUE(endsWhenAsked(home, [&] { return dns.queries() > 0 && !shownAppWindow().isEmpty(); },
                              [&] { return dns.askedAgain(); }));
    EXPECT_FALSE(dns.askedAgain());
}

// The window of the built program's status icon in the tray of a trayer
// panel (a window of the program inside the panel's window); empty while
// there is none.
QByteArray trayIcon()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    tree.waitForFinished();
    qsizetype panelDepth = -1;
    for (const QByteArray& line : tree.readAllStandardOutput().split('\n')) {
        const qsizetype depth = line.size() - line.trimmed().size();
        if (line.trimmed().isEmpty())
            continue;
        if (line.contains("(\"panel\" \"trayer\")"))
            panelDepth = depth;
        else if (panelDepth >= 0 && depth <= panelDepth)
            panelDepth = -1;
        else if (panelDepth >= 0 && line.contains("(\"vorbel-vi-vadi\""))
            return line.trimmed().split(' ').first();
    }
    return {};
}

bool iconInTray()
{
    return !trayIcon().isEmpty();
}

// A trayer panel at the top right of the screen.
bool startTrayer(QProcess& panel)
{
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty())
        return false;
    panel.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                         QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                         QStringLiteral("120"), QStringLiteral("--height"), QStringLiteral("24")});
    return panel.waitForStarted();
}

// A tray that a panel brings after the built program has started gets the
// status icon: the program keeps looking for one.
TEST(DesktopProgram, ATrayStartedLaterGetsTheStatusIcon)
{
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        GTEST_SKIP() << "trayer is not installed";
    QTemporaryDir home;
    QProcess app;
    ASSERT_TRUE(startProgram(app, home.path()));
    ASSERT_TRUE(testsupport::waitUntil([] { return !shownAppWindow().isEmpty(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(iconInTray());

    QProcess panel;
    ASSERT_TRUE(startTrayer(panel));
    EXPECT_TRUE(testsupport::waitUntil(iconInTray, std::chrono::seconds(30)));

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(kEndsWithinMs));
    EXPECT_EQ(app.exitCode(), 0);
    panel.terminate();
    panel.waitForFinished(5000);
}

// With the icon in a tray, closing the window hides it; the menu's window
// and pre-event commands bring it back, and so do a click and a double
// click on the icon.
TEST(DesktopProgram, TheTrayIconBringsTheClosedWindowBack)
{
    QProcess panel;
    if (!startTrayer(panel))
        GTEST_SKIP() << "trayer is not installed";
    X11Input input;
    ASSERT_TRUE(input.connected());
    QTemporaryDir home;
    QProcess app;
    ASSERT_TRUE(startProgram(app, home.path()));
    QByteArray icon;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !(icon = trayIcon()).isEmpty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(testsupport::waitUntil([] { return !shownAppWindow().isEmpty(); }, std::chrono::seconds(60)));

    // Closed, the window is out of sight: hidden, not in a task bar. Right
    // after it is shown the toolkit may still make its X window anew (each
    // show gives it a new id), and a close sent to the old one is lost: the
    // close is asked of the shown window until none is shown.
    const auto closeWindow = [&] {
        return testsupport::waitUntil([&] {
            const QByteArray window = shownAppWindow();
            return !window.isEmpty() && input.askToClose(window)
                && testsupport::waitUntil([] { return shownAppWindows() == 0; }, std::chrono::seconds(5));
        }, std::chrono::seconds(30));
    };
    // The menu opens on a right click on the icon; from its end, the window
    // command is the second item and the pre-event checks the third.
    constexpr uint32_t up = 0xff52, enter = 0xff0d;
    const std::pair<const char*, QList<uint32_t>> commands[] = {
        {"เปิดหน้าต่าง VORBEL VI VADI", {up, up, enter}},
        {"ก่อนวันงาน…", {up, up, up, enter}},
    };
    for (const auto& [title, keys] : commands) {
        ASSERT_TRUE(closeWindow()) << title;
        // The menu opens on the press. On a loaded machine the release the
        // test sends to the icon may come late enough to close it again: a
        // menu that is not there is asked for once more.
        QByteArray menu;
        const auto menuShown = [&] {
            const QList<QByteArray> shown = appWindows();
            const auto it = std::find_if(shown.begin(), shown.end(), viewable);
            return it != shown.end() && !(menu = *it).isEmpty();
        };
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            ASSERT_TRUE(input.click(icon, 3));
            opened = testsupport::waitUntil(menuShown, std::chrono::seconds(10));
        }
        ASSERT_TRUE(opened) << title;
        ASSERT_TRUE(input.type(menu, keys)) << title;
        EXPECT_TRUE(testsupport::waitUntil([] { return !shownAppWindow().isEmpty(); }, std::chrono::seconds(30)))
            << title;
    }
    for (const int clicks : {1, 2}) {
        ASSERT_TRUE(closeWindow()) << clicks << " click(s)";
        ASSERT_TRUE(input.click(icon, 1, clicks));
        EXPECT_TRUE(testsupport::waitUntil([] { return !shownAppWindow().isEmpty(); }, std::chrono::seconds(30)))
            << clicks << " click(s)";
    }

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(kEndsWithinMs));
    EXPECT_EQ(app.exitCode(), 0);
    panel.terminate();
    panel.waitForFinished(5000);
}

// Qt carries no Thai for its file dialog: the application's own
// translation makes the add-folder and save dialogs Thai.
TEST(QtThai, FileDialogsSpeakThai)
{
    QTemporaryDir noQtThai;
    ASSERT_TRUE(QtThai::install(*qApp, noQtThai.path()));
    const auto text = [](QFileDialog& d, const char* name) {
        auto* label = d.findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    const auto buttons = [](QFileDialog& d) {
        QStringList texts;
        for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons())
            texts << b->text();
        texts.sort(); // the order follows the desktop's habit
        return texts;
    };
    QFileDialog folder(nullptr, QStringLiteral("x"), QDir::tempPath());
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    EXPECT_EQ(text(folder, "lookInLabel"), QStringLiteral("ดูใน:"));
    EXPECT_EQ(text(folder, "fileNameLabel"), QStringLiteral("โฟลเดอร์:"));
    EXPECT_EQ(buttons(folder), QStringList({QStringLiteral("ยกเลิก"), QStringLiteral("เลือก")}));

    QFileDialog save(nullptr, QStringLiteral("x"), QDir::tempPath());
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(text(save, "fileNameLabel"), QStringLiteral("ชื่อไฟล์ (&N):"));
    EXPECT_EQ(text(save, "fileTypeLabel"), QStringLiteral("ชนิดไฟล์:"));
    EXPECT_EQ(buttons(save), QStringList({QStringLiteral("บันทึก"), QStringLiteral("ยกเลิก")}));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does to find them) needs no X server.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vorbel-test-home-XXXXXX"));
    qputenv("HOME", home.path().toUtf8());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    qputenv("VORBEL_TEST", "1");
    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // No session bus: nothing may start a desktop keyring over the screen.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorbel-test-bus");
    const QByteArray display = startXvfb();
    if (display.isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        status = RUN_ALL_TESTS();
    }
    stopXvfb();
    return status;
}
