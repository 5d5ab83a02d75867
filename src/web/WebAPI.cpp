/*
 * Turns each operation of the web's interface into a request and its JSON reply into a typed
 * result. A method fills an Endpoint with path, body, time-out and an `accept` check; the
 * transport sends it, and a mapping function builds the result from an accepted reply. Folder
 * names in event, count, storage and trash replies lose their studio prefix on the way, so callers
 * can match them with local job folders. webGeneration() and captiveProbeOK() read plain pages
 * instead and judge status and text themselves.
 */
#include "web/WebAPI.h"

#include "web/InviteCode.h"
#include "web/JsonRead.h"

#include "core/AsciiText.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// webGeneration() looks for this text in the privacy page, so it has to match the page's wording
// exactly.
const QString kPrivacyTitle = QString::fromUtf8("นโยบายความเป็นส่วนตัว");

// The longest plain page read (the privacy page, the captive-portal probe).
constexpr qint64 kPageReply = 4LL * 1024 * 1024;
// The longest photo list of one event: tens of thousands of photos.
constexpr qint64 kPhotoListReply = 32LL * 1024 * 1024;

// A missing key or a value of another type gives false; an empty array passes, so an empty list is
// a good reply.
bool isArray(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).isArray();
}

// Numbers of an object by key without the studio prefix.
QMap<QString, qint64> numbersByFolder(const QJsonValue& value)
{
    // A value that is not an object gives an empty map, and entries without a usable number are
    // left out. Two keys that differ only in their prefix fall on one entry, where the later one
    // wins.
    QMap<QString, qint64> out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (const auto n = JsonRead::truncated(it.value()))
            out.insert(WebAPI::bare(it.key()), *n);
    }
    return out;
}

} // namespace

WebAPI::WebAPI(WebAPIConfig config, KeyProvider key, KeyAtHand keyAtHand, QObject* parent)
    : QObject(parent)
    , m_transport(std::move(config), std::move(key), std::move(keyAtHand), this)
{
}

WebAPI::~WebAPI() = default;

QFuture<bool> WebAPI::hasKey()
{
    return m_transport.currentKey().then([](const std::optional<QString>& key) { return key.has_value(); });
}

QFuture<std::optional<size_t>> WebAPI::keyHash()
{
    // Hands out a hash in place of the key, enough for the uploader to tell whether a refused key
    // has been replaced. Without a key the result is empty.
    return m_transport.currentKey().then([](const std::optional<QString>& key) {
        return key ? std::optional<size_t>(InviteCode::hash(*key)) : std::nullopt;
    });
}

QString WebAPI::pathEscape(const QString& text)
{
    // Letters, digits, "-._~" and these stay; everything else is encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,=:@"));
}

QString WebAPI::bare(const QString& folder)
{
    const qsizetype slash = folder.indexOf(QLatin1Char('/'));
    // The prefix is an underscore and five characters, which puts the first slash at index 6:
    // "_ab12c/Wedding" gives "Wedding". "_ABCDE/x" stays whole because of its capitals, and so
    // does a name without a slash, where the index is -1.
    if (!folder.startsWith(QLatin1Char('_')) || slash != 6)
        return folder;
    const QStringView prefix = QStringView(folder).mid(1, slash - 1);
    const bool studioPrefix = std::all_of(prefix.begin(), prefix.end(),
                                          [](QChar c) { return AsciiText::isLower(c) || AsciiText::isDigit(c); });
    return studioPrefix ? folder.mid(slash + 1) : folder;
}

std::optional<EventMeta> WebAPI::meta(QJsonObject object)
{
    // The parameter is a copy, so the prefix can be taken off in place before parsing; the
    // caller's object keeps its folder. An object that EventMeta cannot read gives nothing.
    const QJsonValue folder = object.value(QLatin1String("folder"));
    if (folder.isString())
        object.insert(QStringLiteral("folder"), bare(folder.toString()));
    return EventMeta::fromJson(object);
}

double WebAPI::uploadTimeout(qint64 bytes, double least)
{
    // Grows by one for each 100,000 bytes but never falls below `least`: with a least of 60, a
    // photo of 12,000,000 bytes gets 120 and one of 2,000,000 bytes gets 60.
    return std::max(least, double(bytes) / 100000.0);
}

double WebAPI::reportTimeout(double configured)
{
    // A report gets at least 60, even when the configured time-out is shorter.
    return std::max(60.0, configured);
}

WebAPI::Endpoint WebAPI::jsonPost(const QString& path, const QJsonObject& body)
{
    Endpoint e;
    e.method = "POST";
    e.path = path;
    e.body = JsonRead::compact(body);
    e.contentType = "application/json";
    // The default check for posts. A caller whose reply has another shape replaces it, as
    // createEventDetailed() does.
    e.accept = okTrue;
    return e;
}

bool WebAPI::okTrue(const QJsonObject& object)
{
    // Only the JSON value true passes: a missing field, the number 1 and the text "true" are all
    // refused.
    return object.value(QLatin1String("ok")) == QJsonValue(true);
}

QFuture<ApiResult<MeResult>> WebAPI::me()
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("me");
    // A reply with any other role is not accepted, so the mapping below has to tell only the two
    // apart.
    e.accept = [](const QJsonObject& o) {
        const QJsonValue role = o.value(QLatin1String("role"));
        return role == QJsonValue(QStringLiteral("studio")) || role == QJsonValue(QStringLiteral("owner"));
    };
    // The clock is copied so that the mapping, which runs when the reply arrives, does not reach
    // back into this object.
    auto clock = config().clock;
    auto map = [clock](const QJsonObject& o, int status) -> ApiResult<MeResult> {
        if (o.value(QLatin1String("role")) == QJsonValue(QStringLiteral("owner"))) {
            const QJsonValue versions = o.value(QLatin1String("versions"));
            OwnerInfo owner;
            // The versions are optional: an owner's reply without them still succeeds and leaves
            // them unset.
            if (versions.isObject())
                owner.versions = WebVersions::fromJson(versions.toObject());
            return MeResult(owner);
        }
        if (auto info = StudioInfo::parse(o, clock()))
            return MeResult(std::move(*info));
        // The role was right but the studio could not be read, so the call fails and keeps the
        // HTTP status for the caller.
        return ApiError::local(ApiCode::unexpected, {}, status);
    };
    return call<MeResult>(std::move(e), map).then([](const ApiResult<MeResult>& r) -> ApiResult<MeResult> {
        if (r.ok())
            return r;
        // An older web site has no "me" yet; a login page answering 404 stays captive.
        const ApiError& error = r.error();
        const bool missing = error.status == 404 || error.status == 405 || error.code == ApiCode::not_found
            || error.code == ApiCode::method_not_allowed;
        if (error.code != ApiCode::captive && missing)
            return MeResult(OldWeb{});
        return r;
    });
}

QFuture<ApiResult<void>> WebAPI::pdpaAccept(const QString& version)
{
    const QJsonObject body{{QStringLiteral("version"), version}};
    return call<void>(jsonPost(QStringLiteral("pdpa-accept"), body), [](const QJsonObject&, int) { return ApiResult<void>(); });
}

QFuture<ApiResult<bool>> WebAPI::status(const StatusBody& body)
{
    return call<bool>(jsonPost(QStringLiteral("status"), body.toJson()), [](const QJsonObject& o, int) {
        // A reply that says nothing about skipping counts as not skipped.
        return ApiResult<bool>(JsonRead::flag(o.value(QLatin1String("skipped")), false));
    });
}

QFuture<ApiResult<QString>> WebAPI::report(const QString& text)
{
    Endpoint e;
    e.method = "POST";
    e.path = QStringLiteral("report");
    e.body = text.toUtf8();
    e.contentType = "text/plain; charset=utf-8";
    // Replaces the endpoint's default time-out with the longer one for reports.
    e.timeout = reportTimeout(config().timeout);
    e.accept = okTrue;
    return call<QString>(std::move(e), [](const QJsonObject& o, int) {
        // The id may come as text or as a number. Whole numbers are tried before others because
        // QString::number() keeps six significant digits of a double: 1234567 would turn into
        // "1.23457e+06". Without a usable id the call still succeeds, with an empty text.
        const QJsonValue id = o.value(QLatin1String("id"));
        if (id.isString())
            return ApiResult<QString>(id.toString());
        if (const auto whole = JsonRead::integer(id))
            return ApiResult<QString>(QString::number(*whole));
        if (const auto number = JsonRead::number(id))
            return ApiResult<QString>(QString::number(*number));
        return ApiResult<QString>(QString());
    });
}

QFuture<WebGeneration> WebAPI::webGeneration()
{
    return m_transport.onOwnThread<WebGeneration>([this](auto resolve) {
        const QUrl privacy(WebTransport::trimmedBase(config().base) + QStringLiteral("/privacy"), QUrl::StrictMode);
        // An address that is malformed or not allowed is never requested; the answer is then
        // unknown and not old.
        if (!privacy.isValid() || !WebTransport::allowedBase(privacy))
            return resolve(WebGeneration::unknown);
        HttpRequest request{privacy, "GET", {{"cache-control", "no-store"}}, std::nullopt, config().timeout, kPageReply};
        m_transport.exchange(std::move(request), [resolve](const Exchange& x) {
            // No reply, or a redirect, tells nothing about the site itself. Past this check, every
            // reply but a 200 page with the title counts as the old web, a 404 included.
            if (x.error || x.status == 0 || (x.status >= 300 && x.status <= 399))
                return resolve(WebGeneration::unknown);
            const bool current = x.status == 200 && QString::fromUtf8(x.body).contains(kPrivacyTitle);
            resolve(current ? WebGeneration::new_ : WebGeneration::old);
        });
    });
}

QFuture<std::optional<bool>> WebAPI::captiveProbeOK()
{
    return m_transport.onOwnThread<std::optional<bool>>([this](auto resolve) {
        // Three answers are possible: nothing when there is no probe address or no reply came,
        // true when the expected page came back, and false when something else answered, such as a
        // login page.
        if (!config().captiveProbe || !config().captiveProbe->isValid())
            return resolve(std::nullopt);
        HttpRequest probe{*config().captiveProbe, "GET", {}, std::nullopt, 10, kPageReply};
        m_transport.exchange(std::move(probe), [resolve](const Exchange& x) {
            if (x.error || x.status == 0)
                return resolve(std::nullopt);
            resolve(x.status == 200 && QString::fromUtf8(x.body).contains(QLatin1String("Success")));
        });
    });
}

QFuture<ApiResult<CreatedEvent>> WebAPI::createEventDetailed(const QString& folder, const QString& date)
{
    Endpoint e = jsonPost(QStringLiteral("events"), QJsonObject{
        {QStringLiteral("folder"), folder},
        {QStringLiteral("title"), folder},
        {QStringLiteral("date"), date},
        {QStringLiteral("message"), QString()},
        {QStringLiteral("auto"), true},
    });
    // The reply to this post is the event itself, so the check asks for its code and folder where
    // jsonPost() had asked for "ok".
    e.accept = [](const QJsonObject& o) {
        return o.value(QLatin1String("code")).isString() && o.value(QLatin1String("folder")).isString();
    };
    auto map = [](const QJsonObject& o, int status) -> ApiResult<CreatedEvent> {
        // An accepted reply can still fail to parse as an event; that becomes an error and not a
        // half-filled result.
        auto meta = WebAPI::meta(o);
        if (!meta)
            return ApiError::local(ApiCode::unexpected, {}, status);
        return CreatedEvent{std::move(*meta), JsonRead::flag(o.value(QLatin1String("existing")), false)};
    };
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
    // Drops the flag that tells a new event from one that was already there; callers who need it
    // use createEventDetailed().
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
    // A thumbnail goes under the same event and file name as its photo, one level deeper:
    // "events/X1/upload/thumbs/a.jpg" beside "events/X1/upload/a.jpg".
    e.path = QStringLiteral("events/") + pathEscape(code) + QStringLiteral("/upload/")
        + (thumb ? QStringLiteral("thumbs/") : QString()) + pathEscape(file);
    e.headers.append({"content-md5", md5.toUtf8()});
    // The header is left out when the time is unknown, that is zero, negative or not finite.
    // Otherwise it has three decimals: 1700000000.5 is sent as "1700000000.500".
    if (std::isfinite(mtime) && mtime > 0)
        e.headers.append({"x-vorbel-mtime", QByteArray::number(mtime, 'f', 3)});
    e.body = data;
    e.contentType = "image/jpeg";
    e.timeout = uploadTimeout(bytes, config().photoTimeout);
    // The web must confirm the number of bytes sent. A reply with another size, or without one,
    // makes the upload fail even if it says "ok".
    e.accept = [bytes](const QJsonObject& o) {
        return okTrue(o) && JsonRead::truncated(o.value(QLatin1String("size"))) == bytes;
    };
    // Photos go from the uploader's thread straight to the network and back.
    return m_transport.callFromHere<qint64>(std::move(e), [bytes](const QJsonObject&, int) { return ApiResult<qint64>(bytes); });
}

QFuture<ApiResult<QList<WebPhoto>>> WebAPI::photos(const QString& code)
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("events/") + pathEscape(code) + QStringLiteral("/photos");
    // A list can outgrow the usual reply limit, so this call raises it.
    e.maxReply = kPhotoListReply;
    e.accept = [](const QJsonObject& o) { return isArray(o, "photos"); };
    return call<QList<WebPhoto>>(std::move(e), [](const QJsonObject& o, int) {
        QList<WebPhoto> out;
        for (const QJsonValue& v : o.value(QLatin1String("photos")).toArray()) {
            const QJsonObject p = v.toObject();
            const QJsonValue name = p.value(QLatin1String("name"));
            // An entry that is not an object reads as an empty one and is skipped here, like one
            // without a text name. A photo without a readable size is kept with -1, which no real
            // size can equal.
            if (!name.isString())
                continue;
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
    auto clock = config().clock;
    return call<WebOverview>(std::move(e), [clock](const QJsonObject& o, int) {
        WebOverview view;
        for (const QJsonValue& v : o.value(QLatin1String("events")).toArray()) {
            if (!v.isObject())
                continue;
            // An event that cannot be read is dropped and the rest of the overview stays usable.
            if (auto meta = WebAPI::meta(v.toObject()))
                view.events.append(std::move(*meta));
        }
        // Keyed by the name without prefix, the same form the events above carry, so counts can be
        // looked up by an event's folder.
        view.counts = numbersByFolder(o.value(QLatin1String("counts")));
        const QJsonValue limits = o.value(QLatin1String("limits"));
        // Limits and studio are filled in only when the reply has them as objects; otherwise they
        // keep their defaults.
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
    // One of the two figures is enough; the other then stays empty, which is not the same as zero.
    e.accept = [](const QJsonObject& o) { return o.contains(QLatin1String("views")) || o.contains(QLatin1String("saves")); };
    auto clock = config().clock;
    return call<EventStats>(std::move(e), [clock](const QJsonObject& o, int) {
        return ApiResult<EventStats>(EventStats{std::nullopt, JsonRead::truncated(o.value(QLatin1String("views"))),
                                                JsonRead::truncated(o.value(QLatin1String("saves"))), clock(), std::nullopt});
    });
}

QFuture<ApiResult<WebStorage>> WebAPI::storage(bool fresh)
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("storage");
    if (fresh)
        e.query = QStringLiteral("fresh=1");
    // The total is required, so the fallback to 0 below matters only for a number that cannot be
    // turned into a whole one. The maximum may be missing and then stays empty.
    e.accept = [](const QJsonObject& o) { return o.value(QLatin1String("bytes")).isDouble(); };
    return call<WebStorage>(std::move(e), [](const QJsonObject& o, int) {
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
            // An item without a name could not be matched with any folder, so it is left out.
            if (name.isEmpty())
                continue;
            const QJsonValue hidden = t.value(QLatin1String("hidden"));
            const auto number = JsonRead::number(hidden);
            // The flag may come as a boolean or as a number: true and 1 mean hidden, while false,
            // 0 and a missing field do not.
            const bool isHidden = hidden.isBool() ? hidden.toBool() : (number && *number != 0);
            out.append(WebTrashItem{WebAPI::bare(name), JsonRead::text(t.value(QLatin1String("time"))), isHidden});
        }
        return ApiResult<QList<WebTrashItem>>(out);
    });
}

QFuture<ApiResult<bool>> WebAPI::release(const QString& folder)
{
    const QJsonObject body{{QStringLiteral("folder"), folder}};
    return call<bool>(jsonPost(QStringLiteral("release"), body), [](const QJsonObject& o, int) {
        // False means that the web accepted the request but did not report the folder as released;
        // a failed request is an error instead.
        return ApiResult<bool>(JsonRead::flag(o.value(QLatin1String("released")), false));
    });
}

QFuture<ApiResult<void>> WebAPI::deleteEvent(const QString& code, bool photos)
{
    Endpoint e;
    e.method = "DELETE";
    e.path = QStringLiteral("events/") + pathEscape(code);
    // The photos are mentioned only when they are to go too; without the query the request names
    // the event alone.
    if (photos)
        e.query = QStringLiteral("photos=1");
    e.accept = okTrue;
    return call<void>(std::move(e), [](const QJsonObject&, int) { return ApiResult<void>(); });
}
