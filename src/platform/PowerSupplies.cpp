/*
 * Reads each subfolder of the given root as one power supply, in name order, taking every
 * attribute from a small text file.
 */
#include "platform/PowerSupplies.h"

#include <QDir>
#include <QFile>

namespace {

QString attribute(const QString& dir, const char* name)
{
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    // A file that cannot be opened reads as empty text, just like an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(256)).trimmed();
}

} // namespace

namespace PowerSupplies {

QList<PowerSupply> read(const QString& root)
{
    QList<PowerSupply> supplies;
    const QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        PowerSupply s;
        s.name = name;
        s.type = attribute(path, "type");
        s.scope = attribute(path, "scope");
        s.status = attribute(path, "status");
        const QString online = attribute(path, "online");
        // No text leaves `online` unset, which differs from false; "0" gives false and "1" true.
        if (!online.isEmpty())
            s.online = online != QLatin1String("0");
        supplies.append(s);
    }
    return supplies;
}

} // namespace PowerSupplies
