#include "app/AppModel.h"
#include "ftp/FTPLog.h"
#include "platform/QuitSignals.h"
#include "platform/Shell.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    // The embedded studio web view needs a widget application.
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationName(QStringLiteral("VORBEL VI VADI"));
    QuitSignals quit([](int) { QCoreApplication::quit(); });

    auto model = std::make_unique<AppModel>(AppModelEnv::live());
    const int status = app.exec();
    // Sessions, listeners and background work end with the services.
    model.reset();
    // Quitting never leaves a child process of ours behind.
    Shell::stopAll();
    FTPLog::flush();
    return status;
}
