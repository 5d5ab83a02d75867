/*
 * Wraps QSysInfo's lookups so that an empty answer becomes nullopt and callers never receive an
 * empty string.
 */
#include "platform/MachineInfo.h"

#include <QLoggingCategory>
#include <QSysInfo>

Q_LOGGING_CATEGORY(lcMachine, "vorbel.machine")

namespace MachineInfo {

std::optional<QString> uniqueId()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty()) {
        qCWarning(lcMachine) << "machine id not available: neither /etc/machine-id nor /var/lib/dbus/machine-id can be read";
        return std::nullopt;
    }
    // The id is plain ASCII text, so decoding it as Latin-1 loses nothing.
    return QString::fromLatin1(id);
}

std::optional<QString> computerName()
{
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace MachineInfo
