/*
 * Switches the program's autostart entry on and off, with an empty executable path serving as the
 * mark that this process may not touch it. ofThisProgram gathers the live values, ofProgram
 * decides whether the path is kept, and isOn and set check available() before they reach the
 * autostart entry.
 */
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
    // Without an application object the path stays empty, its file name cannot match in ofProgram,
    // and the item is unavailable.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return ofProgram(AppPaths::live().configHome, program, QProcessEnvironment::systemEnvironment());
}

LoginItem LoginItem::ofProgram(QString configHome, const QString& program, const QProcessEnvironment& environment)
{
    const bool isApplication = QFileInfo(program).fileName() == QLatin1String("vorbel-vi-vadi");
    const bool testRun = environment.value(QStringLiteral("VORBEL_TEST")) == QLatin1String("1");
    return LoginItem(std::move(configHome), isApplication && !testRun ? program : QString());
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
