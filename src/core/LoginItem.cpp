#include "core/LoginItem.h"

#include "core/AppPaths.h"
#include "platform/XdgAutostart.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

XdgAutostart autostart()
{
    return XdgAutostart(AppPaths::live().configHome, QStringLiteral("app.vorbel.vivadi"));
}

} // namespace

namespace LoginItem {

bool available()
{
    const bool isApplication = QCoreApplication::instance()
        && QFileInfo(QCoreApplication::applicationFilePath()).fileName() == QLatin1String("vorbel-vi-vadi");
    return isApplication && qgetenv("VORBEL_TEST") != "1";
}

bool isOn()
{
    return available() && autostart().isEnabled();
}

bool set(bool on, QString* error)
{
    if (!available())
        return false;
    if (on)
        return autostart().enable(QStringLiteral("VORBEL VI VADI"), QCoreApplication::applicationFilePath(), error);
    return autostart().disable(error);
}

} // namespace LoginItem
