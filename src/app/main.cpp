#include "core/AppPaths.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VORBEL VI VADI"));
    SettingsStore::standard();
    // Quitting never leaves a child process of ours behind.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { Shell::stopAll(); });
    return app.exec();
}
