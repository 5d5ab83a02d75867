/*
 * Manages one autostart .desktop file, whose presence and contents are the whole state: nothing is
 * cached, so changes made by other programs show at the next isEnabled(). enable() replaces the
 * file as a whole, which also drops an earlier Hidden or disabled line, and disable() deletes it.
 * All three find it through entryPath().
 */
#include "platform/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// An executable path as the one argument of an Exec key: double-quoted, with
// the quoting rule's escapes and then the string rule's doubled backslash.
QString execValue(const QString& executable)
{
    // The file is unescaped twice, first as a string and then as a quoted argument. So a$b is
    // written as a\\$b, which the first pass turns into a\$b and the second into a$b; a single
    // backslash therefore needs four. A percent sign would start a field code and is doubled.
    QString quoted;
    for (const QChar c : executable) {
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool hasControlCharacter(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

XdgAutostart::XdgAutostart(QString configHome, QString id)
    : m_configHome(std::move(configHome))
    , m_id(std::move(id))
{
}

QString XdgAutostart::entryPath() const
{
    return m_configHome + QStringLiteral("/autostart/") + m_id + QStringLiteral(".desktop");
}

bool XdgAutostart::isEnabled() const
{
    QFile f(entryPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside this group; the header of another group, such as a desktop
            // action, switches the matching off again.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Spaces around the equals sign are allowed, so "Hidden = true" has to match as well.
        line.remove(QLatin1Char(' '));
        if (inEntry && (line == QLatin1String("Hidden=true") || line == QLatin1String("X-GNOME-Autostart-enabled=false")))
            return false;
    }
    // A file with neither line counts as enabled, since an entry runs unless it says otherwise.
    return true;
}

bool XdgAutostart::enable(const QString& name, const QString& executable, QString* error)
{
    // A line break in either text would end its value and let the rest be read as further keys.
    // The check comes before the folder or file is touched.
    if (hasControlCharacter(name) || hasControlCharacter(executable)) {
        if (error)
            *error = QStringLiteral("the program path cannot be written into an autostart entry");
        return false;
    }
    const QString path = entryPath();
    // The result is not needed: if the folder is still missing, the open below fails and supplies
    // the error text.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it in commit(), so a failure leaves an
    // existing entry as it was.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("[Desktop Entry]\n"
                "Type=Application\n"
                "Name=" + name.toUtf8() + "\n"
                "Exec=" + execValue(executable).toUtf8() + "\n"
                "Terminal=false\n"
                "X-GNOME-Autostart-enabled=true\n");
        if (f.commit())
            return true;
    }
    if (error)
        *error = f.errorString();
    return false;
}

bool XdgAutostart::disable(QString* error)
{
    QFile f(entryPath());
    // An entry that is already gone counts as success, so disabling twice is fine.
    if (!f.exists() || f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}
