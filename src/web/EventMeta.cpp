/*
 * Turns one event object from the web into an EventMeta and compares such records. fromJson()
 * refuses the object only when its code or folder is unusable; a faulty optional member leaves the
 * default and the event is kept. Equality ignores differences in Unicode composition, so a folder
 * name spelled with combining marks does not make an unchanged event look changed.
 */
#include "web/EventMeta.h"

#include "core/FolderKeys.h"
#include "core/Links.h"
#include "web/DeleteSchedule.h"
#include "web/JsonRead.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// A value that is not a number gives the fallback, while a number out of range moves to the
// nearest bound: zoom 5 becomes 3, a missing zoom 1.
double clamped(const QJsonValue& v, double fallback, double low, double high)
{
    const auto d = JsonRead::number(v);
    return d ? std::clamp(*d, low, high) : fallback;
}

} // namespace

double EventMeta::aspect(const QString& ratio)
{
    if (ratio == QLatin1String("portrait"))
        return 0.8;
    if (ratio == QLatin1String("square"))
        return 1.0;
    return 1.6;
}

bool EventMeta::operator==(const EventMeta& o) const
{
    // The plain comparison comes first, so equal texts are not normalised.
    const auto same = [](const QString& a, const QString& b) {
        return a == b || FolderKeys::nfcKey(a) == FolderKeys::nfcKey(b);
    };
    // An absent text differs from an empty one.
    const auto sameOptional = [&same](const std::optional<QString>& a, const std::optional<QString>& b) {
        return a.has_value() == b.has_value() && (!a || same(*a, *b));
    };
    return same(code, o.code) && same(folder, o.folder) && same(title, o.title) && same(date, o.date)
        && same(created, o.created) && active == o.active && hasCover == o.hasCover && same(coverVer, o.coverVer)
        && hidden == o.hidden && coverX == o.coverX && coverY == o.coverY && coverZoom == o.coverZoom
        && same(coverRatio, o.coverRatio) && sameOptional(deleteAt, o.deleteAt) && sameOptional(studio, o.studio);
}

bool EventMeta::validDeleteDay(const QString& text)
{
    return DeleteSchedule::valid(text).has_value();
}

std::optional<EventMeta> EventMeta::fromJson(const QJsonObject& o)
{
    const QString code = JsonRead::text(o.value(QLatin1String("code")));
    const QString folder = JsonRead::text(o.value(QLatin1String("folder")));
    if (!Links::okCode(code) || folder.isEmpty())
        return std::nullopt;

    EventMeta e;
    e.code = code;
    e.folder = folder;
    // The version may come as a number or as text. The integer reading goes first because
    // QString::number() writes a double with six significant digits: 1234567 would become
    // "1.23457e+06". Null, empty text or another type leaves "0".
    const QJsonValue coverVer = o.value(QLatin1String("coverVer"));
    if (const auto whole = JsonRead::integer(coverVer))
        e.coverVer = QString::number(*whole);
    else if (const auto number = JsonRead::number(coverVer))
        e.coverVer = QString::number(*number);
    else if (coverVer.isString() && !coverVer.toString().isEmpty())
        e.coverVer = coverVer.toString();
    // An event without a usable title is shown under its folder name.
    e.title = JsonRead::optionalText(o.value(QLatin1String("title")), true).value_or(folder);
    e.date = JsonRead::text(o.value(QLatin1String("date")));
    e.created = JsonRead::text(o.value(QLatin1String("created")));
    e.active = JsonRead::flag(o.value(QLatin1String("active")), true);
    const QJsonValue cover = o.value(QLatin1String("cover"));
    // Any object counts as a cover, even an empty one, which then gets centre 50/50 and zoom 1.
    if (cover.isObject()) {
        const QJsonObject c = cover.toObject();
        e.hasCover = true;
        e.coverX = clamped(c.value(QLatin1String("x")), 50, 0, 100);
        e.coverY = clamped(c.value(QLatin1String("y")), 50, 0, 100);
        e.coverZoom = clamped(c.value(QLatin1String("zoom")), 1, 1, 3);
        const QString ratio = JsonRead::text(c.value(QLatin1String("ratio")));
        // Other shapes keep "landscape", so coverRatio holds one of three known words.
        if (ratio == QLatin1String("portrait") || ratio == QLatin1String("square"))
            e.coverRatio = ratio;
    }
    const QJsonValue hidden = o.value(QLatin1String("hidden"));
    if (hidden.isArray())
        e.hidden = int(std::min<qsizetype>(hidden.toArray().size(), std::numeric_limits<int>::max()));
    // A malformed day is dropped, so the event then counts as having no deletion day.
    if (const auto day = JsonRead::optionalText(o.value(QLatin1String("deleteAt"))); day && validDeleteDay(*day))
        e.deleteAt = day;
    e.studio = JsonRead::optionalText(o.value(QLatin1String("studio")), true);
    return e;
}
