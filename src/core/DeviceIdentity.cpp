/*
 * Settles the identifier in a fixed order: one derived from the platform's unique id, else a valid
 * stored one, else a new random one. Settings are written only in the random case, so a derived
 * identifier is worked out again at each load.
 */
#include "core/DeviceIdentity.h"

#include "core/AsciiText.h"
#include "core/Graphemes.h"

#include "platform/MachineInfo.h"
#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

// "mac-" and 10 characters drawn uniformly from a-z0-9.
QString randomId()
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QString id = QStringLiteral("mac-");
    while (id.size() < 14) {
        const quint32 r = QRandomGenerator::system()->generate() & 0xFF;
        // Bytes 252 to 255 are dropped and drawn again, so the loop may run more than ten times.
        if (r < 252) // 7 × 36: drawing below it keeps every character equally likely
            id += alphabet[static_cast<int>(r % 36)];
    }
    return id;
}

} // namespace

DeviceIdentity DeviceIdentity::load(SettingsStore& settings, const std::optional<QString>& hostName,
    const std::function<std::optional<QString>()>& platformUUID)
{
    std::optional<QString> stored = settings.string(key);
    // A stored value that fails the check counts as absent, so it is neither used nor announced as
    // the previous one.
    if (stored && !valid(*stored))
        stored.reset();

    const QString trimmedName = hostName ? hostName->trimmed() : QString();
    DeviceIdentity identity;
    identity.name = trimmedName.isEmpty() ? QStringLiteral("Linux") : Graphemes::first(trimmedName, 40);

    const QString uuid = platformUUID().value_or(QString()).trimmed();
    if (!uuid.isEmpty()) {
        identity.id = v2(uuid);
        // Accepted means that the registered key holds this very identifier; a value left from a
        // different machine id does not count.
        const bool accepted = settings.string(registeredKey) == identity.id;
        if (stored && *stored != identity.id && !accepted)
            identity.prev = stored;
        return identity;
    }
    if (stored) {
        identity.id = *stored;
        return identity;
    }
    identity.id = randomId();
    // Saved so that a later load can find it instead of drawing another.
    settings.setValue(key, identity.id);
    return identity;
}

bool DeviceIdentity::valid(const QString& id)
{
    return id.size() >= 4 && id.size() <= 40 && AsciiText::onlyLettersDigitsAnd(id, u"-._");
}

QString DeviceIdentity::v2(const QString& uuid)
{
    // The namespace text must never change: every issued identifier derives from it.
    const QByteArray digest = QCryptographicHash::hash(QStringLiteral("vorbel-hwseed-r4|").toUtf8() + uuid.toUtf8(),
        QCryptographicHash::Sha256);
    return QStringLiteral("mac2-") + QString::fromLatin1(digest.toHex().left(16));
}

QString DeviceIdentity::shownId(const QString& id)
{
    for (const QString& prefix : {QStringLiteral("mac2-"), QStringLiteral("mac-")}) {
        // The size test returns a bare "mac-" as it stands, not as an empty text.
        if (id.startsWith(prefix) && id.size() > prefix.size())
            return id.mid(prefix.size());
    }
    return id;
}

std::optional<QString> DeviceIdentity::platformUUID()
{
    return MachineInfo::uniqueId();
}
