#include "core/AppPaths.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VORBEL VI VADI"));
    SettingsStore::standard();
    return app.exec();
}
