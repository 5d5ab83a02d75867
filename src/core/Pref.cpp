/*
 * Turns raw stored values into usable settings. Lists go through storedList(), which accepts an
 * array or JSON text and keeps an unusable value (nullopt) apart from an empty list. list() drops
 * that difference, while folders() uses it to word its note. setList() writes the JSON form that
 * the same readers take back.
 */
#include "core/Pref.h"

#include "core/AppPaths.h"
#include "platform/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pref {

namespace {

// An array holding only strings; nothing for any other value.
std::optional<QStringList> stringArray(const QVariant& v)
{
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QStringList out;
    for (const QVariant& item : v.toList()) {
        // One entry of another type rejects the whole list, so a caller never gets part of it.
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

std::optional<QStringList> jsonStringArray(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not valid JSON gives a null document, which is no array either, and so ends
    // here too.
    if (!doc.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue& item : doc.array()) {
        if (!item.isString())
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

// A stored array of strings, or text holding the JSON form of one.
std::optional<QStringList> storedList(const SettingsStore& store, const QString& key)
{
    const QVariant v = store.value(key);
    if (v.typeId() == QMetaType::QString)
        return jsonStringArray(v.toString());
    return stringArray(v);
}

} // namespace

int integer(const SettingsStore& store, const QString& key, int def)
{
    const std::optional<double> n = store.contains(key) ? store.optionalNumber(key) : std::nullopt;
    // NaN would pass through the clamp below, and casting it to int is undefined.
    if (!n || !std::isfinite(*n))
        return def;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped while still a double, because an out-of-range cast is undefined: 3e9 gives
    // 2147483647, and -2.7 gives -2.
    return static_cast<int>(std::clamp(std::trunc(*n), lo, hi));
}

bool boolean(const SettingsStore& store, const QString& key)
{
    return !store.contains(key) || store.boolean(key);
}

QStringList list(const SettingsStore& store, const QString& key)
{
    return storedList(store, key).value_or(QStringList());
}

void setList(SettingsStore& store, const QStringList& list, const QString& key)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact);
    store.setValue(key, QString::fromUtf8(json));
}

Folders folders(const SettingsStore& store, const AppPaths& paths)
{
    const QStringList def{paths.vorbelOut()};
    const QString key = QStringLiteral("folders");
    if (!store.contains(key))
        return {def, std::nullopt};
    const std::optional<QStringList> stored = storedList(store, key);
    QStringList kept;
    for (const QString& e : stored.value_or(QStringList())) {
        // Blankness is tested on a trimmed copy; the kept entry retains its spaces, which may
        // belong to the folder's name.
        if (!e.trimmed().isEmpty())
            kept.append(e);
    }
    if (!kept.isEmpty())
        return {kept, std::nullopt};
    QString defShown = def.first();
    if (defShown.startsWith(paths.home))
        defShown = QStringLiteral("~") + defShown.mid(paths.home.size());
    // A stored `["", " "]` was readable but left nothing and gets the first text; `[1]` was
    // unreadable and gets the second.
    const QString why = stored ? QStringLiteral("รายการโฟลเดอร์ต้นทางว่าง") : QStringLiteral("อ่านค่าโฟลเดอร์ต้นทางไม่ออก");
    return {def, why + QStringLiteral(" — ใช้ค่าเริ่มต้น ") + defShown};
}

QString defaultWebURL()
{
    return QStringLiteral(VORBEL_DEFAULT_WEB_URL);
}

} // namespace Pref
