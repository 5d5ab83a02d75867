// The event endpoints of WebAPI: create events, upload photos and thumbnails,
// read photo lists, the overview, statistics, storage and the web's trash,
// release folder names and delete events.
#include "web/WebAPI.h"

#include "web/JsonRead.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Describes each call as an Endpoint, or a JSON body for jsonPost, and hands it to call with a
// mapper that turns the reply's JSON into a typed value. The acceptance tests set here check the
// fields without which a reply means nothing, and the mappers then skip or default what is missing
// in the rest. Folder names from the web lose their studio prefix through meta or bare, so events,
// counts, storage and trash can be matched by the same name. The lambdas run after the method has
// returned, so they hold copies of what they need.
bool isArray(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).isArray();
}

// Numbers of an object by key without the studio prefix.
QMap<QString, qint64> numbersByFolder(const QJsonValue& value)
{
    // A value that is not an object reads as an empty one and gives an empty map. If two keys
    // become equal without their prefix, the one visited last replaces the other.
    QMap<QString, qint64> out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // An entry without a usable number is left out rather than stored as 0, so a missing key
        // means "not known".
        if (const auto n = JsonRead::truncated(it.value()))
            out.insert(WebAPI::bare(it.key()), *n);
    }
    return out;
}

} // namespace

QFuture<ApiResult<CreatedEvent>> WebAPI::createEventDetailed(const QString& folder, const QString& date)
{
    // The local folder name serves as the title too.
    Endpoint e = jsonPost(QStringLiteral("events"), QJsonObject{
        {QStringLiteral("folder"), folder},
        {QStringLiteral("title"), folder},
        {QStringLiteral("date"), date},
        {QStringLiteral("message"), QString()},
        {QStringLiteral("auto"), true},
    });
    e.accept = [](const QJsonObject& o) {
        return o.value(QLatin1String("code")).isString() && o.value(QLatin1String("folder")).isString();
    };
    auto map = [](const QJsonObject& o, int status) -> ApiResult<CreatedEvent> {
        auto meta = WebAPI::meta(o);
        // The acceptance test only proves that "code" and "folder" are texts; meta can still
        // refuse the record, and the error then keeps the HTTP status of the reply.
        if (!meta)
            return ApiError::local(ApiCode::unexpected, {}, status);
        return CreatedEvent{std::move(*meta), JsonRead::flag(o.value(QLatin1String("existing")), false)};
    };
    // The continuation holds its own copy of the folder, since the caller's reference may be gone
    // when the reply comes.
    return call<CreatedEvent>(std::move(e), map).then([folder](const ApiResult<CreatedEvent>& r) -> ApiResult<CreatedEvent> {
        if (r.ok())
            return r;
        // The message names the local folder, whatever the reply said.
        ApiError error = r.error();
        if (error.code == ApiCode::bad_folder)
            error.folder = folder;
        return error;
    });
}

QFuture<ApiResult<EventMeta>> WebAPI::createEvent(const QString& folder, const QString& date)
{
    // Drops the "existing" flag: a caller who must tell a new event from one that was already
    // there needs createEventDetailed.
    return createEventDetailed(folder, date).then([](const ApiResult<CreatedEvent>& r) {
        return r.ok() ? ApiResult<EventMeta>(r.value().meta) : ApiResult<EventMeta>(r.error());
    });
}

QFuture<ApiResult<qint64>> WebAPI::upload(const QString& code, const QString& file, const QByteArray& data,
                                          const QString& md5, double mtime, bool thumb)
{
    const qint64 bytes = data.size();
    Endpoint e;
    e.method = "PUT";
    // The code and the file name are escaped separately, so a "/" inside either cannot add a path
    // segment; only "thumbs/" is a real one. Code "k7" with "a b.jpg" as a thumbnail gives
    // "events/k7/upload/thumbs/a%20b.jpg".
    e.path = QStringLiteral("events/") + pathEscape(code) + QStringLiteral("/upload/")
        + (thumb ? QStringLiteral("thumbs/") : QString()) + pathEscape(file);
    e.headers.append({"content-md5", md5.toUtf8()});
    // NaN, infinity, zero and negative times send no header. The fixed format with three decimals
    // avoids an exponent: 1700000000.5 is sent as "1700000000.500".
    if (std::isfinite(mtime) && mtime > 0)
        e.headers.append({"x-vorbel-mtime", QByteArray::number(mtime, 'f', 3)});
    e.body = data;
    e.contentType = "image/jpeg";
    e.timeout = uploadTimeout(bytes);
    // The web must confirm the exact byte count: for 2000 bytes sent, a "size" of 1999 fails. A
    // missing size fails too, because an empty optional never equals a number.
    e.accept = [bytes](const QJsonObject& o) {
        return okTrue(o) && JsonRead::truncated(o.value(QLatin1String("size"))) == bytes;
    };
    // The local count can be returned without reading the reply again, as the acceptance test has
    // shown both to be equal.
    return call<qint64>(std::move(e), [bytes](const QJsonObject&, int) { return ApiResult<qint64>(bytes); });
}

QFuture<ApiResult<QList<WebPhoto>>> WebAPI::photos(const QString& code)
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("events/") + pathEscape(code) + QStringLiteral("/photos");
    // Without this test a reply lacking the list would look like an event with no photos.
    e.accept = [](const QJsonObject& o) { return isArray(o, "photos"); };
    return call<QList<WebPhoto>>(std::move(e), [](const QJsonObject& o, int) {
        QList<WebPhoto> out;
        for (const QJsonValue& v : o.value(QLatin1String("photos")).toArray()) {
            const QJsonObject p = v.toObject();
            const QJsonValue name = p.value(QLatin1String("name"));
            // This also drops list items that are not objects, since they read as empty objects
            // without a name.
            if (!name.isString())
                continue;
            // A size of -1 marks one that could not be read, which keeps it apart from a real size
            // of 0.
            out.append(WebPhoto{name.toString(), JsonRead::truncated(p.value(QLatin1String("size"))).value_or(-1),
                                JsonRead::text(p.value(QLatin1String("uploaded")))});
        }
        return ApiResult<QList<WebPhoto>>(out);
    });
}

QFuture<ApiResult<WebOverview>> WebAPI::overview()
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("overview");
    e.accept = [](const QJsonObject& o) { return isArray(o, "events"); };
    // Copied so that the mapper does not reach into the WebAPI; the time is taken when the reply
    // is mapped, not when the request is sent.
    auto clock = m_config.clock;
    return call<WebOverview>(std::move(e), [clock](const QJsonObject& o, int) {
        WebOverview view;
        for (const QJsonValue& v : o.value(QLatin1String("events")).toArray()) {
            if (!v.isObject())
                continue;
            // One unreadable event is skipped and does not fail the whole overview.
            if (auto meta = WebAPI::meta(v.toObject()))
                view.events.append(std::move(*meta));
        }
        view.counts = numbersByFolder(o.value(QLatin1String("counts")));
        const QJsonValue limits = o.value(QLatin1String("limits"));
        if (limits.isObject())
            view.limits = StudioLimits::fromJson(limits.toObject());
        view.jobsActive = JsonRead::truncated(o.value(QLatin1String("jobsActive")));
        const QJsonValue studio = o.value(QLatin1String("studio"));
        if (studio.isObject())
            view.studio = StudioInfo::parse(studio.toObject(), clock());
        return ApiResult<WebOverview>(view);
    });
}

QFuture<ApiResult<EventStats>> WebAPI::stats(const QString& code)
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("events/") + pathEscape(code) + QStringLiteral("/stats");
    // Either number is enough; the mapper passes both on as optionals, so one that is absent is
    // not turned into 0.
    e.accept = [](const QJsonObject& o) { return o.contains(QLatin1String("views")) || o.contains(QLatin1String("saves")); };
    auto clock = m_config.clock;
    return call<EventStats>(std::move(e), [clock](const QJsonObject& o, int) {
        return ApiResult<EventStats>(EventStats{std::nullopt, JsonRead::truncated(o.value(QLatin1String("views"))),
                                                JsonRead::truncated(o.value(QLatin1String("saves"))), clock()});
    });
}

QFuture<ApiResult<WebStorage>> WebAPI::storage(bool fresh)
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("storage");
    if (fresh)
        e.query = QStringLiteral("fresh=1");
    // Qt's isDouble holds for whole JSON numbers as well, so 5 and 5.0 both pass, while the text
    // "5" does not.
    e.accept = [](const QJsonObject& o) { return o.value(QLatin1String("bytes")).isDouble(); };
    return call<WebStorage>(std::move(e), [](const QJsonObject& o, int) {
        // With "bytes" known to be a number, the 0 only covers one that cannot be truncated to an
        // integer. The limit stays optional instead of becoming 0.
        return ApiResult<WebStorage>(WebStorage{JsonRead::truncated(o.value(QLatin1String("bytes"))).value_or(0),
                                                JsonRead::truncated(o.value(QLatin1String("maxBytes"))),
                                                numbersByFolder(o.value(QLatin1String("folders")))});
    });
}

QFuture<ApiResult<QList<WebTrashItem>>> WebAPI::trash()
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("trash");
    e.accept = [](const QJsonObject& o) { return isArray(o, "trash"); };
    return call<QList<WebTrashItem>>(std::move(e), [](const QJsonObject& o, int) {
        QList<WebTrashItem> out;
        for (const QJsonValue& v : o.value(QLatin1String("trash")).toArray()) {
            const QJsonObject t = v.toObject();
            const QString name = JsonRead::text(t.value(QLatin1String("name")));
            if (name.isEmpty())
                continue;
            const QJsonValue hidden = t.value(QLatin1String("hidden"));
            const auto number = JsonRead::number(hidden);
            // The flag may come as a boolean or as a number: true and 1 hide the item, false and 0
            // do not, and a missing flag counts as not hidden.
            const bool isHidden = hidden.isBool() ? hidden.toBool() : (number && *number != 0);
            out.append(WebTrashItem{WebAPI::bare(name), JsonRead::text(t.value(QLatin1String("time"))), isHidden});
        }
        return ApiResult<QList<WebTrashItem>>(out);
    });
}

QFuture<ApiResult<bool>> WebAPI::release(const QString& folder)
{
    const QJsonObject body{{QStringLiteral("folder"), folder}};
    // The value is the reply's "released" flag, so false is still a successful call; a failed one
    // ends in an ApiError.
    return call<bool>(jsonPost(QStringLiteral("release"), body), [](const QJsonObject& o, int) {
        return ApiResult<bool>(JsonRead::flag(o.value(QLatin1String("released")), false));
    });
}

QFuture<ApiResult<void>> WebAPI::deleteEvent(const QString& code, bool photos)
{
    Endpoint e;
    e.method = "DELETE";
    e.path = QStringLiteral("events/") + pathEscape(code);
    // The photos are named in the request only when the caller asks; otherwise the parameter is
    // absent, not sent as 0.
    if (photos)
        e.query = QStringLiteral("photos=1");
    e.accept = okTrue;
    return call<void>(std::move(e), [](const QJsonObject&, int) { return ApiResult<void>(); });
}
