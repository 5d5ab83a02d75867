/*
 * Keeps settings in a map in memory, filled from one JSON file at construction and written back
 * whole after changes. setValue and remove alter the map under m_lock, queue a write, and announce
 * the key once the lock is released. The write task copies the map under the lock and does the
 * disk work without it. toJson and fromJson are a pair: a type given a new form in one must be
 * read back by the other, or its value changes on restart. Typed readers convert what value()
 * returns.
 */
#include "platform/SettingsStore.h"

#include "platform/XdgDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QThread>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcSettings, "vorbel.settings")

namespace {

// JSON has no type for bytes or dates, so each is written as an object with one of these keys and
// a text value. Changing a tag would make values in existing files read back as plain maps.
const QString kDataTag = QStringLiteral("$data");
const QString kDateTag = QStringLiteral("$date");

QJsonValue toJson(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{kDataTag, QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        // Written in UTC with milliseconds, so the instant survives but the original time zone
        // does not.
        return QJsonObject{{kDateTag, v.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant& item : v.toList())
            a.append(toJson(item));
        return a;
    }
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            o.insert(it.key(), toJson(it.value()));
        return o;
    }
    default:
        // Other types are kept as text where Qt can convert them, and so read back as text, not as
        // their own type.
        if (v.canConvert<QString>())
            return v.toString();
        return QJsonValue();
    }
}

QVariant fromJson(const QJsonValue& j)
{
    switch (j.type()) {
    case QJsonValue::Bool:
        return j.toBool();
    case QJsonValue::Double: {
        const double d = j.toDouble();
        // JSON does not tell whole numbers from fractions, so a whole value comes back as qint64:
        // 3.0 becomes 3, while 2.5 stays a double. The bound lies just under 2^53 (about
        // 9.007e15), up to which a double holds every integer exactly.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QVariant::fromValue<qint64>(static_cast<qint64>(d));
        return d;
    }
    case QJsonValue::String:
        return j.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : j.toArray())
            list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject o = j.toObject();
        // Only an object with this single key and a text value is taken as bytes. One with a
        // second key stays a map.
        if (o.size() == 1 && o.contains(kDataTag) && o.value(kDataTag).isString())
            return QByteArray::fromBase64(o.value(kDataTag).toString().toLatin1());
        if (o.size() == 1 && o.contains(kDateTag) && o.value(kDateTag).isString()) {
            QDateTime t = QDateTime::fromString(o.value(kDateTag).toString(), Qt::ISODateWithMs);
            // A tagged date that does not parse falls through and is kept as a map, so its text is
            // not lost.
            if (t.isValid())
                return t;
        }
        QVariantMap m;
        for (auto it = o.begin(); it != o.end(); ++it)
            m.insert(it.key(), fromJson(it.value()));
        return m;
    }
    default:
        return QVariant();
    }
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Gives the number behind a bool, a numeric type or a text: true is 1, " 42 " is 42, and "abc" is
// no number. An absent key arrives as an invalid variant and gives nullopt too.
std::optional<double> numberOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

bool writeFile(const QString& path, const QVariantMap& values)
{
    QJsonObject o;
    for (auto it = values.begin(); it != values.end(); ++it)
        o.insert(it.key(), toJson(it.value()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place of the old one only at commit.
    // Returning early or failing leaves the old settings as they were.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings) << "cannot write settings file" << path << f.errorString();
        return false;
    }
    f.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    // An earlier failed write makes commit fail as well, so this one check covers both.
    if (!f.commit()) {
        qCWarning(lcSettings) << "cannot write settings file" << path << f.errorString();
        return false;
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject* parent)
    : QObject(parent)
    , m_path(std::move(filePath))
{
    m_writer.setMaxThreadCount(1);
    load();
}

SettingsStore::~SettingsStore()
{
    // A queued task uses this object's map, lock and path, so it has to finish before they are
    // destroyed.
    flush();
}

void SettingsStore::flush()
{
    // Each change queues its write before releasing the lock, so once the pool is idle all earlier
    // changes have had their write attempted. lastWriteOk tells how the last one went.
    m_writer.waitForDone();
}

QString SettingsStore::standardPath()
{
    return XdgDirs::configHome(XdgDirs::processHome()) + QStringLiteral("/VORBEL VI VADI/settings.json");
}

SettingsStore& SettingsStore::standard()
{
    // Created on first use and kept for the life of the process.
    static SettingsStore* store = new SettingsStore(standardPath());
    return *store;
}

// Called from the constructor, before other threads can know the store, so it takes no lock. A
// missing file is an ordinary first start and leaves the map empty.
void SettingsStore::load()
{
    QFile f(m_path);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "cannot read settings file" << m_path << f.errorString();
        return;
    }
    // Never more than the cap is read, whatever size the file claims.
    const QByteArray bytes = f.read(maxFileBytes + 1);
    f.close();
    QJsonParseError err{};
    // The one extra byte read above shows that a file is over the cap; a file of exactly
    // maxFileBytes is still parsed.
    const QJsonDocument doc = bytes.size() > maxFileBytes ? QJsonDocument() : QJsonDocument::fromJson(bytes, &err);
    if (bytes.size() > maxFileBytes || err.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the damaged file for inspection instead of overwriting it.
        const QString aside = m_path + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(aside);
        QFile::copy(m_path, aside);
        m_damagedCopy = aside;
        qCWarning(lcSettings) << "settings file is damaged; starting from defaults, kept a copy at" << aside;
        return;
    }
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        m_values.insert(it.key(), fromJson(it.value()));
}

void SettingsStore::scheduleSave()
{
    if (m_writeQueued)
        return; // the queued write will take this change with it
    m_writeQueued = true;
    m_writer.start([this] { writeLatest(); });
}

void SettingsStore::writeLatest()
{
    QVariantMap values;
    {
        QMutexLocker lock(&m_lock);
        values = m_values;
        // Cleared under the same lock as the copy: a change is either in this copy or finds the
        // flag false and queues another write. Clearing it after the disk write would lose changes
        // made meanwhile.
        m_writeQueued = false;
    }
    const bool ok = writeFile(m_path, values);
    QMutexLocker lock(&m_lock);
    m_lastWriteOk = ok;
}

void SettingsStore::announce(const QString& key)
{
    // Slots run on the store's thread, whichever thread made the change. From another thread the
    // signal arrives later, by which time the value may have changed again.
    if (thread() == QThread::currentThread())
        emit changed(key);
    else
        QMetaObject::invokeMethod(this, [this, key] { emit changed(key); }, Qt::QueuedConnection);
}

bool SettingsStore::contains(const QString& key) const
{
    QMutexLocker lock(&m_lock);
    return m_values.contains(key);
}

QVariant SettingsStore::value(const QString& key) const
{
    QMutexLocker lock(&m_lock);
    return m_values.value(key);
}

std::optional<QString> SettingsStore::string(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (isNumber(v))
        return v.toString();
    return std::nullopt;
}

bool SettingsStore::boolean(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        // Text is true for "yes", "true" in any case, or a nonzero number such as "1"; "no", "on"
        // and "0" are false.
        return s == QLatin1String("yes") || s == QLatin1String("true") || s.toDouble() != 0.0;
    }
    const auto n = numberOf(v);
    return n && *n != 0.0;
}

qint64 SettingsStore::integer(const QString& key) const
{
    const auto n = numberOf(value(key));
    // Infinity and NaN have no integer value, and converting them would be undefined.
    if (!n || !std::isfinite(*n))
        return 0;
    // Clamped before the cast, because converting a double outside the qint64 range is undefined.
    // Within it the fraction is dropped toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (*n >= 9.2e18 || *n <= -9.2e18)
        return *n > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return static_cast<qint64>(*n);
}

double SettingsStore::number(const QString& key) const
{
    return optionalNumber(key).value_or(0.0);
}

std::optional<double> SettingsStore::optionalNumber(const QString& key) const
{
    return numberOf(value(key));
}

QStringList SettingsStore::stringList(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return {};
    QStringList out;
    for (const QVariant& item : v.toList()) {
        // One item that is not text empties the whole result, so a caller does not get a partial
        // list.
        if (item.typeId() != QMetaType::QString)
            return {};
        out.append(item.toString());
    }
    return out;
}

QVariantList SettingsStore::list(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return {};
    return v.toList();
}

QVariantMap SettingsStore::map(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray SettingsStore::data(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

std::optional<QDateTime> SettingsStore::date(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime();
    return std::nullopt;
}

void SettingsStore::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    {
        QMutexLocker lock(&m_lock);
        // Store what a round trip through the file would give back, so a value
        // read before and after a restart is the same.
        const QVariant stored = fromJson(toJson(value));
        const auto old = m_values.constFind(key);
        // QVariant's == can find values of different numeric types equal, such as true and 1.
        // Comparing types too makes replacing one with the other count as a change.
        if (old != m_values.cend() && old->typeId() == stored.typeId() && *old == stored)
            return;
        m_values.insert(key, stored);
        scheduleSave();
    }
    // Outside the lock, because a slot that reads the store takes m_lock again, and this mutex is
    // not recursive.
    announce(key);
}

void SettingsStore::remove(const QString& key)
{
    {
        QMutexLocker lock(&m_lock);
        // Removing an absent key neither queues a write nor announces anything.
        if (!m_values.remove(key))
            return;
        scheduleSave();
    }
    announce(key);
}

QStringList SettingsStore::keys() const
{
    QMutexLocker lock(&m_lock);
    return m_values.keys();
}

bool SettingsStore::lastWriteOk() const
{
    QMutexLocker lock(&m_lock);
    return m_lastWriteOk;
}
