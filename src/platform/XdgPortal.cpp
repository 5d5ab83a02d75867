/*
 * Judges from installed files alone whether a portal file dialog can be expected. It needs two
 * findings, the portal's D-Bus service file and a .portal description that offers the file chooser
 * for the current desktop, and these may come from different data folders. The overload without
 * arguments feeds the same search from the environment.
 */
#include "platform/XdgPortal.h"

#include <QDir>
#include <QFile>

namespace {

// The ";"-separated values of `key` in the [portal] group of a .portal file.
QStringList portalList(const QString& path, const QString& key)
{
    // A file that cannot be opened gives an empty list, the same as a missing key, so the caller
    // simply passes over it.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[portal]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first match wins. "UseIn=gnome;KDE;" yields gnome and KDE; the closing semicolon
        // adds no empty value.
        if (inGroup && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

namespace XdgPortal {

bool fileChooserInstalled(const QStringList& dataDirs, const QString& desktops)
{
    // "ubuntu:GNOME" becomes ubuntu and gnome; the UseIn names are lowered too before they are
    // compared.
    const QStringList current = desktops.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // With no desktop named, no back end could match, so the folders need not be searched.
    if (current.isEmpty())
        return false;
    bool service = false;
    bool chooser = false;
    for (const QString& dir : dataDirs) {
        service = service || QFile::exists(dir + QStringLiteral("/dbus-1/services/org.freedesktop.portal.Desktop.service"));
        const QDir portals(dir + QStringLiteral("/xdg-desktop-portal/portals"));
        for (const QString& name : portals.entryList({QStringLiteral("*.portal")}, QDir::Files)) {
            const QString path = portals.filePath(name);
            if (!portalList(path, QStringLiteral("Interfaces")).contains(QStringLiteral("org.freedesktop.impl.portal.FileChooser")))
                continue;
            for (const QString& use : portalList(path, QStringLiteral("UseIn")))
                chooser = chooser || current.contains(use.toLower());
        }
    }
    return service && chooser;
}

bool fileChooserInstalled()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // These are the defaults the XDG base directory specification gives for an unset or empty
    // variable.
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    return fileChooserInstalled(dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace XdgPortal
