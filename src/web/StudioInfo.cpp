/*
 * Carries the studio record between JSON, memory and the settings store. fromJson fills gaps with
 * defaults and has no failure result; parse puts a check for finite numbers before it and stamps
 * the caller's time afterwards. save writes what toJson builds and load reads it back through
 * fromJson, so both must use the same keys, and the stored fetchedAt is kept. Status and version
 * words come from tables indexed by their enums.
 */
#include "web/StudioInfo.h"

#include "platform/SettingsStore.h"
#include "web/JsonRead.h"

#include <QJsonArray>

#include <cmath>

namespace {

struct StatusRow {
    const char* raw;
    const char* thai; // UTF-8
};

// Indexed by StudioStatus.
constexpr StatusRow kStatus[] = {
    {"active", "ใช้งานได้"},
    {"paused", "พักอยู่"},
    {"closing", "กำลังปิดใช้งาน"},
    {"blocked", "ถูกบล็อก"},
    {"suspended", "ถูกระงับใช้งาน"},
    {"removed", "ถูกลบแล้ว"},
    {"unknown", "ไม่ทราบสถานะ"},
};

// Indexed by VersionState, so the order must follow the enum.
constexpr const char* kVersionState[] = {"latest", "older", "belowMin", "unknown"};

const QString kStoreKey = QStringLiteral("studioInfo");

// fetchedAt travels as seconds since 2001-01-01T00:00:00Z.
const qint64 kReferenceMsecs = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();

// The fallback for a missing or unusable time: it makes a record look very old, not fresh.
QDateTime epoch()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// Reads seconds since the 2001 reference, rounded to the millisecond: 86400.5 gives
// 2001-01-02T00:00:00.500Z.
QDateTime timeFrom(const QJsonValue& v)
{
    const auto seconds = JsonRead::number(v);
    // Beyond a few hundred thousand years the value is no time at all.
    if (!seconds || std::fabs(*seconds) > 1e13)
        return epoch();
    // The bound above keeps the product within 1e16 either way, which fits a 64-bit integer with
    // room for the reference.
    return QDateTime::fromMSecsSinceEpoch(kReferenceMsecs + std::llround(*seconds * 1000.0), Qt::UTC);
}

// The inverse of timeFrom: milliseconds become the fraction, so 500 ms after the reference is
// written as 0.5.
double timeToJson(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch() - kReferenceMsecs) / 1000.0;
}

// A missing value leaves its key out; neither null nor an empty text is written for it.
void putOptional(QJsonObject& o, const QString& key, const std::optional<QString>& value)
{
    if (value)
        o.insert(key, *value);
}

// Declared ahead because the object and value overloads call each other.
bool allFinite(const QJsonValue& v);

bool allFinite(const QJsonObject& o)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!allFinite(it.value()))
            return false;
    }
    return true;
}

// Descends into nested objects and arrays. Texts, booleans and null pass, as only numbers can
// fail.
bool allFinite(const QJsonValue& v)
{
    if (v.isDouble())
        return std::isfinite(v.toDouble());
    if (v.isObject())
        return allFinite(v.toObject());
    if (v.isArray()) {
        for (const QJsonValue& e : v.toArray()) {
            if (!allFinite(e))
                return false;
        }
    }
    return true;
}

} // namespace

namespace StudioStatuses {

QString rawValue(StudioStatus status)
{
    // The index is not checked, so a new status needs its row at the matching position in the
    // table.
    return QString::fromLatin1(kStatus[static_cast<int>(status)].raw);
}

// The whole word must match, case included: "Active" gives unknown, as does an empty text.
StudioStatus fromRaw(const QString& text)
{
    for (int i = 0; i < int(std::size(kStatus)); ++i) {
        if (text == QLatin1String(kStatus[i].raw))
            return static_cast<StudioStatus>(i);
    }
    return StudioStatus::unknown;
}

// These words are not those of StudioInfo::thai: active reads "ใช้งาน" here and "ใช้งานได้" there,
// so the two cannot be swapped without changing the text.
QString shown(StudioStatus status)
{
    switch (status) {
    case StudioStatus::active: return QStringLiteral("ใช้งาน");
    case StudioStatus::paused: return QStringLiteral("พักอยู่");
    case StudioStatus::closing: return QStringLiteral("กำลังปิดใช้งาน");
    case StudioStatus::blocked: return QStringLiteral("ถูกบล็อก");
    case StudioStatus::suspended: return QStringLiteral("ถูกระงับ");
    case StudioStatus::removed: return QStringLiteral("ถูกลบแล้ว");
    case StudioStatus::unknown: return QStringLiteral("ยังไม่ทราบ");
    }
    return {};
}

} // namespace StudioStatuses

namespace VersionStates {

QString rawValue(VersionState state)
{
    return QString::fromLatin1(kVersionState[static_cast<int>(state)]);
}

VersionState fromRaw(const QString& text)
{
    for (int i = 0; i < int(std::size(kVersionState)); ++i) {
        if (text == QLatin1String(kVersionState[i]))
            return static_cast<VersionState>(i);
    }
    return VersionState::unknown;
}

} // namespace VersionStates

StudioLimits StudioLimits::fromJson(const QJsonObject& o)
{
    // A default-built set supplies the numeric fallbacks, so a changed default in the type's
    // declaration is picked up here.
    const StudioLimits d;
    StudioLimits l;
    l.maxBytes = JsonRead::lenientInteger(o.value(QLatin1String("maxBytes")), d.maxBytes);
    l.maxJobs = JsonRead::lenientInteger(o.value(QLatin1String("maxJobs")), d.maxJobs);
    l.retentionDays = JsonRead::lenientInteger(o.value(QLatin1String("retentionDays")), d.retentionDays);
    l.maxFileMB = JsonRead::lenientInteger(o.value(QLatin1String("maxFileMB")), d.maxFileMB);
    // The edge may come as text or as a whole number: 2048 becomes "2048". Any other kind of value
    // leaves the default in place.
    const QJsonValue edge = o.value(QLatin1String("maxEdge"));
    if (edge.isString())
        l.maxEdge = edge.toString();
    else if (const auto whole = JsonRead::integer(edge))
        l.maxEdge = QString::number(*whole);
    l.maxPhotosPerJob = JsonRead::lenientInteger(o.value(QLatin1String("maxPhotosPerJob")), d.maxPhotosPerJob);
    l.unlimited = JsonRead::flag(o.value(QLatin1String("unlimited")), false);
    return l;
}

QJsonObject StudioLimits::toJson() const
{
    return QJsonObject{
        {QStringLiteral("maxBytes"), maxBytes},
        {QStringLiteral("maxJobs"), maxJobs},
        {QStringLiteral("retentionDays"), retentionDays},
        {QStringLiteral("maxFileMB"), maxFileMB},
        {QStringLiteral("maxEdge"), maxEdge},
        {QStringLiteral("maxPhotosPerJob"), maxPhotosPerJob},
        {QStringLiteral("unlimited"), unlimited},
    };
}

WebVersions WebVersions::fromJson(const QJsonObject& o)
{
    // Filled by position: all four are texts, so their order must follow the declaration.
    return WebVersions{
        JsonRead::text(o.value(QLatin1String("latestApp"))),
        JsonRead::text(o.value(QLatin1String("minApp"))),
        JsonRead::text(o.value(QLatin1String("downloadUrl"))),
        JsonRead::text(o.value(QLatin1String("latestPlugin"))),
    };
}

QJsonObject WebVersions::toJson() const
{
    return QJsonObject{
        {QStringLiteral("latestApp"), latestApp},
        {QStringLiteral("minApp"), minApp},
        {QStringLiteral("downloadUrl"), downloadUrl},
        {QStringLiteral("latestPlugin"), latestPlugin},
    };
}

bool StudioDevice::blocked() const
{
    // Both conditions count: a device refused for another reason is not blocked, and a reason left
    // beside allowed = true has no effect.
    return !allowed && (reason == QLatin1String("limit") || reason == QLatin1String("revoked"));
}

StudioDevice StudioDevice::fromJson(const QJsonObject& o)
{
    // The fallback for allowed is true, so a record that does not state it does not lock the
    // device out.
    return StudioDevice{
        JsonRead::flag(o.value(QLatin1String("allowed")), true),
        JsonRead::text(o.value(QLatin1String("reason"))),
        JsonRead::integer(o.value(QLatin1String("max"))),
        JsonRead::integer(o.value(QLatin1String("used"))),
    };
}

QJsonObject StudioDevice::toJson() const
{
    QJsonObject o{{QStringLiteral("allowed"), allowed}, {QStringLiteral("reason"), reason}};
    // An unknown count is left out, so it cannot be taken for a real 0.
    if (max)
        o.insert(QStringLiteral("max"), *max);
    if (used)
        o.insert(QStringLiteral("used"), *used);
    return o;
}

QString StudioInfo::thai(StudioStatus status)
{
    return QString::fromUtf8(kStatus[static_cast<int>(status)].thai);
}

StudioInfo StudioInfo::fromJson(const QJsonObject& o)
{
    auto value = [&o](const char* key) { return o.value(QLatin1String(key)); };
    StudioInfo s;
    s.id = JsonRead::text(value("id"));
    s.name = JsonRead::text(value("name"));
    s.contact = JsonRead::text(value("contact"));
    // A word the table lacks becomes unknown and does not reject the record, so a status added on
    // the web still loads.
    s.status = StudioStatuses::fromRaw(JsonRead::text(value("status")));
    s.statusAt = JsonRead::text(value("statusAt"));
    s.reason = JsonRead::optionalText(value("reason"), true);
    s.pdpaAcceptedAt = JsonRead::optionalText(value("pdpaAcceptedAt"));
    s.pdpaVersion = JsonRead::optionalText(value("pdpaVersion"));
    s.pdpaRequired = JsonRead::flag(value("pdpaRequired"), false);
    s.pdpaCurrent = JsonRead::text(value("pdpaCurrent"), PDPA::appVersion());
    // Anything but an object leaves the default limits standing; versions and device below are
    // guarded the same way.
    if (value("limits").isObject())
        s.limits = StudioLimits::fromJson(value("limits").toObject());
    s.usageBytes = JsonRead::lenientInteger(value("usageBytes"), 0);
    s.jobsActive = JsonRead::lenientInteger(value("jobsActive"), 0);
    s.jobsCounted = JsonRead::lenientInteger(value("jobsCounted"), 0);
    s.appState = VersionStates::fromRaw(JsonRead::text(value("appState")));
    s.pluginState = VersionStates::fromRaw(JsonRead::text(value("pluginState")));
    if (value("versions").isObject())
        s.versions = WebVersions::fromJson(value("versions").toObject());
    s.today = JsonRead::text(value("today"));
    s.fetchedAt = timeFrom(value("fetchedAt"));
    if (value("device").isObject())
        s.device = StudioDevice::fromJson(value("device").toObject());
    s.pausedReason = JsonRead::optionalText(value("pausedReason"), true);
    s.termsVersion = JsonRead::optionalText(value("termsVersion"), true);
    // The flag may stand at the top level or inside limits, and either one turns it on; a false
    // here does not clear the other. This must follow the reading of limits, which replaces the
    // whole struct.
    if (JsonRead::flag(value("unlimited"), false))
        s.limits.unlimited = true;
    return s;
}

QJsonObject StudioInfo::toJson() const
{
    // The unlimited flag is written twice, inside limits and at the top level, both from the same
    // field, so the two agree when read back.
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("contact"), contact},
        {QStringLiteral("status"), StudioStatuses::rawValue(status)},
        {QStringLiteral("statusAt"), statusAt},
        {QStringLiteral("pdpaRequired"), pdpaRequired},
        {QStringLiteral("pdpaCurrent"), pdpaCurrent},
        {QStringLiteral("limits"), limits.toJson()},
        {QStringLiteral("usageBytes"), usageBytes},
        {QStringLiteral("jobsActive"), jobsActive},
        {QStringLiteral("jobsCounted"), jobsCounted},
        {QStringLiteral("appState"), VersionStates::rawValue(appState)},
        {QStringLiteral("pluginState"), VersionStates::rawValue(pluginState)},
        {QStringLiteral("versions"), versions.toJson()},
        {QStringLiteral("today"), today},
        {QStringLiteral("fetchedAt"), timeToJson(fetchedAt)},
        {QStringLiteral("unlimited"), limits.unlimited},
    };
    putOptional(o, QStringLiteral("reason"), reason);
    putOptional(o, QStringLiteral("pdpaAcceptedAt"), pdpaAcceptedAt);
    putOptional(o, QStringLiteral("pdpaVersion"), pdpaVersion);
    if (device)
        o.insert(QStringLiteral("device"), device->toJson());
    putOptional(o, QStringLiteral("pausedReason"), pausedReason);
    putOptional(o, QStringLiteral("termsVersion"), termsVersion);
    return o;
}

std::optional<StudioInfo> StudioInfo::parse(const QJsonObject& o, const QDateTime& now)
{
    // A single infinite or NaN number rejects the record, even under a key that fromJson does not
    // read.
    if (!allFinite(o))
        return std::nullopt;
    StudioInfo s = fromJson(o);
    // Replaces whatever fetchedAt the object carried, so the record's age counts from the caller's
    // time.
    s.fetchedAt = now;
    return s;
}

std::optional<StudioInfo> StudioInfo::load(const SettingsStore& store)
{
    // A missing value, or one stored as another type, counts as no record and is not converted.
    if (store.value(kStoreKey).typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const auto o = JsonRead::object(store.data(kStoreKey));
    if (!o)
        return std::nullopt;
    return fromJson(*o);
}

void StudioInfo::save(SettingsStore& store) const
{
    // load accepts only a byte array under this key, so the stored value must stay of that type.
    store.setValue(kStoreKey, JsonRead::compact(toJson()));
}
