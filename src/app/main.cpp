#include "app/AppModel.h"
#include "app/DesktopApp.h"
#include "app/QtThai.h"
#include "ftp/FTPLog.h"
#include "ftp/FTPServer.h"
#include "platform/DBusSingleInstance.h"
#include "platform/DesktopTrayWatch.h"
#include "platform/GlibcHeap.h"
#include "platform/OpenFileLimit.h"
#include "platform/QuitSignals.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/UIScale.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QLibraryInfo>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The longest the window waits for the FTP server's password.
constexpr int kPortWaitMs = 300;

} // namespace

int main(int argc, char** argv)
{
    // Camera connections, files and worker threads all take descriptors.
    OpenFileLimit::raiseToHard();
    // Photo decodes on many threads: their memory goes back after a burst.
    GlibcHeap::useOneArena();
    QtThai::preferPortalDialogs();
    QApplication app(argc, argv);
    QtThai::install(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QApplication::setApplicationName(QStringLiteral("VORBEL VI VADI"));
    QApplication::setApplicationDisplayName(QStringLiteral("VORBEL VI VADI"));
    // The desktop entry's name: the desktop pairs the windows with the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.vorbel.vivadi"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.vorbel.vivadi.svg")));

    // One running copy: a second launch brings the first one's window forward and ends.
    DBusSingleInstance instance(QDBusConnection::sessionBus(), QGuiApplication::desktopFileName());
    if (instance.claim() == SingleInstance::Claim::running) {
        instance.activateRunning([](bool answered) {
            if (!answered)
                std::fprintf(stderr, "VORBEL VI VADI is already running but did not answer\n");
            QCoreApplication::exit(answered ? 0 : 1);
        });
        return app.exec();
    }
    // Closing the window leaves the sending, the FTP server and the status item running.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(KitFont::text(UIText::body, 1.0));
    QuitSignals quit([](int) { DesktopApp::quit(); });

    AppModelEnv env = AppModelEnv::live();
    UIScale::install(env.settings);
    std::unique_ptr<DesktopApp> desktop;
    env.mainWindowScreen = [&desktop] { return desktop ? desktop->windowScreen() : std::nullopt; };

    // The cameras' way in opens first: the FTP server's ports are bound as
    // soon as its password is read, before the web engine and the window are
    // made. Those follow once the ports are open, at once when the server is
    // off, and after a short wait at most when the password is slow to come
    // (a keyring asking to be unlocked).
    // A tray may come after start-up. A host on the bus is seen at once; an
    // X11 tray is looked for every few seconds. The toolkit decides at its
    // first look whether its icons go over the bus, so on other platforms,
    // where only the bus can hold one, it is not asked before a host is there.
    DesktopTrayWatch trays(
        QDBusConnection::sessionBus(),
        [] { return QGuiApplication::platformName() == QLatin1String("xcb") && QSystemTrayIcon::isSystemTrayAvailable(); },
        std::chrono::seconds(3));

    auto ftp = std::make_unique<FTPServer>(env.ftp);
    std::unique_ptr<AppModel> model;
    auto gate = std::make_unique<QObject>();
    const auto build = [&] {
        if (model)
            return;
        // Neither the other trigger nor the wait fires again.
        gate.release()->deleteLater();
        model = std::make_unique<AppModel>(env, std::move(ftp));
        desktop = std::make_unique<DesktopApp>(*model, trays);
        desktop->follow(instance);
        desktop->window().show();
    };
    if (ftp->enabled()) {
        QObject::connect(ftp.get(), &FTPServer::passwordChanged, gate.get(), build, Qt::QueuedConnection);
        QTimer::singleShot(kPortWaitMs, gate.get(), build);
    } else {
        build();
    }
    const int status = app.exec();
    // Windows first, then sessions, listeners and background work with the services.
    desktop.reset();
    model.reset();
    // The last settings changes reach the disk before the process ends.
    SettingsStore::standard().flush();
    // Quitting never leaves a child process of ours behind.
    Shell::stopAll();
    FTPLog::flush();
    return status;
}
