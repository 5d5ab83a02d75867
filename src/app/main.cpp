#include "app/AppModel.h"
#include "ftp/FTPLog.h"
#include "platform/QuitSignals.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

#include <QCoreApplication>

#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VORBEL VI VADI"));
    QuitSignals quit([](int) { QCoreApplication::quit(); });

    auto model = std::make_unique<AppModel>(AppModelEnv::live());
    const int status = app.exec();
    // Sessions, listeners and background work end with the services.
    model.reset();
    // The last settings changes reach the disk before the process ends.
    SettingsStore::standard().flush();
    // Quitting never leaves a child process of ours behind.
    Shell::stopAll();
    FTPLog::flush();
    return status;
}
