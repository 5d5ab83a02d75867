#include "app/AppModel.h"
#include "app/DesktopApp.h"
#include "ftp/FTPLog.h"
#include "platform/GlibcHeap.h"
#include "platform/OpenFileLimit.h"
#include "platform/QuitSignals.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/UIScale.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

int main(int argc, char** argv)
{
    // Camera connections, files and worker threads all take descriptors.
    OpenFileLimit::raiseToHard();
    // Photo decodes on many threads: their memory goes back after a burst.
    GlibcHeap::useOneArena();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORBEL VI VADI"));
    QApplication::setApplicationDisplayName(QStringLiteral("VORBEL VI VADI"));
    // Closing the window leaves the sending, the FTP server and the status item running.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(KitFont::text(UIText::body, 1.0));
    QuitSignals quit([](int) { QCoreApplication::quit(); });

    AppModelEnv env = AppModelEnv::live();
    UIScale::install(env.settings);
    env.raiseMainWindow = [] {
        QWidget* window = DesktopApp::mainWindow(QApplication::topLevelWidgets());
        if (!window)
            return false;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
        return true;
    };
    env.mainWindowScreen = []() -> std::optional<QString> {
        const QWidget* window = DesktopApp::mainWindow(QApplication::topLevelWidgets());
        if (!window || !window->screen())
            return std::nullopt;
        return window->screen()->name();
    };
    auto model = std::make_unique<AppModel>(env);
    auto desktop = std::make_unique<DesktopApp>(*model);
    desktop->window().show();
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
