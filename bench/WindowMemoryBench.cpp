// The application's window against the fake studio, offscreen: the time
// from starting the process to the main window shown, and the memory held
// once the studio's page is loaded in the web tab: the resident size of the
// application's process, and the proportional size (shared pages split
// among their users) of the application together with the web engine's
// helper processes.
//
// The fake studio lives in this process; the application runs as a child
// of it, so the start-up includes loading the program and its libraries.
#include "AppBenchSupport.h"
#include "FakeStudio.h"
#include "FakeTrayWatch.h"
#include "app/AppModel.h"
#include "app/DesktopApp.h"
#include "core/Links.h"
#include "core/UIState.h"
#include "platform/SettingsStore.h"
#include "ui/kit/WebHolder.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

// A "Name:   1234 kB" field of a /proc file, in kB (0 when missing).
qint64 procField(const QString& file, const QString& name)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression re(QStringLiteral("^") + name + QStringLiteral(":\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    return re.match(QString::fromLatin1(f.readAll())).captured(1).toLongLong();
}

// This process and every process below it.
QList<qint64> family()
{
    QList<qint64> out{getpid()};
    for (qsizetype i = 0; i < out.size(); ++i) {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toLongLong() == out[i])
                out.append(pid);
        }
    }
    return out;
}

int run(const QString& home, const QString& origin)
{
    const AppPaths paths = AppPaths::underHome(home);
    SettingsStore settings(paths.settingsFile());
    settings.setValue("webURL", origin);
    const AppModelEnv env = bench::appEnv(paths, settings);
    const auto mark = [](const char* what) {
        std::printf("mark %s\n", what);
        std::fflush(stdout);
    };
    mark("main entered");
    AppModel model(env);
    mark("application object made");
    FakeTrayWatch trays; // offscreen: no tray
    DesktopApp desktop(model, trays);
    mark("window and pages made");
    MainWindow& window = desktop.window();
    // The first-run screen aside: no tab is held back.
    window.setGate(new QWidget, [](Tab) { return false; });
    bool shown = false;
    QObject::connect(&window, &MainWindow::shown, [&shown] {
        if (!shown)
            std::printf("shown\n");
        std::fflush(stdout);
        shown = true;
    });
    window.resize(1200, 800);
    window.show();
    if (!bench::spin([&] { return shown; }))
        return 1;
    model.ui().setTab(Tab::web);
    const QString admin = Links::adminURL(origin);
    if (!bench::spin([&] { return model.web().loaded() == admin && !model.web().loading(); })) {
        std::printf("the studio page did not load\n");
        return 1;
    }
    // Drawn and settled.
    bench::spin([] { return false; }, 3000);
    const qint64 rss = procField(QStringLiteral("/proc/self/status"), QStringLiteral("VmRSS"));
    qint64 pss = 0;
    const QList<qint64> processes = family();
    for (const qint64 pid : processes)
        pss += procField(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), QStringLiteral("Pss"));
    std::printf("  resident memory of the application, studio page loaded:   %6.1f MB\n", rss / 1024.0);
    std::printf("  proportional memory with the web engine's %lld helper(s):   %6.1f MB\n",
                static_cast<long long>(processes.size() - 1), pss / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWebEngine();
    if (argc == 4 && QByteArray(argv[1]) == "run") {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return run(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    FakeStudio studio;
    std::printf("Main window with the studio page (fake studio on loopback, offscreen)\n");
    std::fflush(stdout);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/vorbel-bench-bus"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    QElapsedTimer clock;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            if (line == "shown\n")
                std::printf("  process start to main window shown:                        %6.0f ms\n", clock.nsecsElapsed() / 1e6);
            else if (line.startsWith("mark "))
                std::printf("    %-30s at %6.0f ms\n", line.mid(5).trimmed().constData(), clock.nsecsElapsed() / 1e6);
            else
                std::fputs(line.constData(), stdout);
            std::fflush(stdout);
        }
    });
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), dir.path(), studio.base().toString()});
    bench::spin([&] { return child.state() == QProcess::NotRunning; }, 180000);
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? 0 : 1;
}
