#include "core/LoginItem.h"

#include "core/AppPaths.h"
#include "platform/XdgAutostart.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

XdgAutostart autostart(const QString& configHome)
{
    return XdgAutostart(configHome, QStringLiteral("app.vorbel.vivadi"));
}

} // namespace

LoginItem::LoginItem(QString configHome, QString executable)
    : m_configHome(std::move(configHome))
    , m_executable(std::move(executable))
{
}

LoginItem LoginItem::ofThisProgram()
{
    const bool isApplication = QCoreApplication::instance()
        && QFileInfo(QCoreApplication::applicationFilePath()).fileName() == QLatin1String("vorbel-vi-vadi");
    return LoginItem(AppPaths::live().configHome, isApplication ? QCoreApplication::applicationFilePath() : QString());
}

bool LoginItem::isOn() const
{
    return available() && autostart(m_configHome).isEnabled();
}

bool LoginItem::set(bool on, QString* error) const
{
    if (!available())
        return false;
    if (on)
        return autostart(m_configHome).enable(QStringLiteral("VORBEL VI VADI"), m_executable, error);
    return autostart(m_configHome).disable(error);
}
