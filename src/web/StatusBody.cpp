/*
 * Turns the status report and its usage figures into JSON and back. Reading goes through Required,
 * which carries on with a default value after a bad member and only lowers ok, so an object is
 * built in full and then kept or dropped on that one flag. The two optional keys of the report are
 * checked apart, because they may be missing but not mistyped.
 */
#include "web/StatusBody.h"

#include "web/JsonRead.h"

namespace {

// Reads required members; `ok` turns false at the first missing or mistyped one.
struct Required {
    // A reference, so the object must outlive the reader.
    const QJsonObject& o;
    bool ok = true;

    qint64 integer(const char* key)
    {
        const auto v = JsonRead::integer(o.value(QLatin1String(key)));
        ok = ok && v.has_value();
        return v.value_or(0);
    }
    QString text(const char* key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        ok = ok && v.isString();
        return v.toString();
    }
    bool flag(const char* key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        ok = ok && v.isBool();
        return v.toBool();
    }
};

} // namespace

QJsonObject UsageDay::toJson() const
{
    return QJsonObject{
        {QStringLiteral("day"), day},
        {QStringLiteral("up"), up},
        {QStringLiteral("l50"), l50},
        {QStringLiteral("lmax"), lmax},
        {QStringLiteral("stall"), stall},
        {QStringLiteral("backlog"), backlog},
    };
}

std::optional<UsageDay> UsageDay::fromJson(const QJsonObject& o)
{
    Required r{o};
    // Initialisers go by position and five of the fields are qint64, so a swapped pair would still
    // compile.
    UsageDay d{r.text("day"), r.integer("up"), r.integer("l50"), r.integer("lmax"), r.integer("stall"), r.integer("backlog")};
    return r.ok ? std::optional(d) : std::nullopt;
}

QJsonObject StatusBody::toJson() const
{
    QJsonObject o{
        {QStringLiteral("pending"), pending},
        {QStringLiteral("failed24h"), failed24h},
        {QStringLiteral("lastError"), lastError},
        {QStringLiteral("pluginAlive"), pluginAlive},
        {QStringLiteral("lastPassAt"), lastPassAt},
        {QStringLiteral("mode"), mode},
        {QStringLiteral("line"), line},
        {QStringLiteral("deviceName"), deviceName},
    };
    if (usage)
        o.insert(QStringLiteral("usage"), usage->toJson());
    return o;
}

std::optional<StatusBody> StatusBody::fromJson(const QJsonObject& o)
{
    Required r{o};
    // The empty text and the nullopt hold the places of lastPassAt and usage, which are filled
    // below when their keys exist.
    StatusBody b{r.integer("pending"), r.integer("failed24h"), r.text("lastError"), r.flag("pluginAlive"),
                 QString(), r.text("mode"), r.text("line"), r.text("deviceName"), std::nullopt};
    if (o.contains(QLatin1String("lastPassAt"))) {
        const QJsonValue at = o.value(QLatin1String("lastPassAt"));
        b.lastPassAt = at.toString();
        r.ok = r.ok && at.isString();
    }
    if (o.contains(QLatin1String("usage"))) {
        const QJsonValue usage = o.value(QLatin1String("usage"));
        // A usage that is present but null or incomplete fails the whole report; it is not read as
        // absent.
        b.usage = usage.isObject() ? UsageDay::fromJson(usage.toObject()) : std::nullopt;
        r.ok = r.ok && b.usage.has_value();
    }
    return r.ok ? std::optional(b) : std::nullopt;
}
