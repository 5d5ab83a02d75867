/*
 * Plays a photo studio's web back end over a local HTTP server, with its data held in members that
 * tests can set up. Each request goes to handle(), which records it, offers it to the scripted
 * replies in order and falls back to builtIn(). Paths under /api/admin then pass a route lookup,
 * the caller check and the studio-status checks before the route's own code runs. The routes share
 * the studio record, the events, the trash and the device sets, so what one request changes the
 * next one sees.
 */
#include "FakeStudio.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

const QString kApiRoot = QStringLiteral("/api/admin/");

// A body that is not JSON, or whose top level is an array, gives an empty object, so callers see
// absent fields and need no separate parse-error path.
QJsonObject bodyObject(const FakeHttpRequest& request)
{
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    return doc.isObject() ? doc.object() : QJsonObject{};
}

bool validDevice(const QString& id)
{
    // Anchoring makes the whole identifier match: "abc" fails for having three characters, "abc-1"
    // passes, and "abc 1" fails on the space.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]{4,40}")));
    return pattern.match(id).hasMatch();
}

bool badFolder(const QString& folder)
{
    // The size counts UTF-16 units, so combining marks in Thai names use up the limit too; 60
    // units pass and 61 do not.
    if (folder.isEmpty() || folder.size() > 60)
        return true;
    for (const QChar c : folder) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool badFileName(const QString& name)
{
    // Refusing a leading dot also rules out "." and ".." as names.
    return name.isEmpty() || name.size() > 200 || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\'));
}

// "**" matches anything, "*" anything within one path segment.
QRegularExpression wildcard(const QString& pattern)
{
    QString re;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('*')) {
            // Escaped so that the dot in "a.jpg" stands for itself and not for any character.
            re += QRegularExpression::escape(pattern.at(i));
        } else if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('*')) {
            re += QStringLiteral(".*");
            // Steps over the second star, which would otherwise add a single-segment wildcard of
            // its own.
            ++i;
        } else {
            re += QStringLiteral("[^/]*");
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re));
}

QString nowText()
{
    // UTC in whole seconds with a trailing "Z", the same form as the fixed times in
    // defaultStudio(). Two calls within one second can give equal texts, so these times do not
    // order events.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

FakeStudio::FakeStudio(QObject* parent)
    : FakeStudio(Options{}, parent)
{
}

FakeStudio::FakeStudio(Options options, QObject* parent)
    : QObject(parent)
    , studio(defaultStudio())
    , m_http([this](const FakeHttpRequest& r) { return handle(r); })
{
    // Both settings have to be made before listen(), as the server requires.
    m_http.setThreadPerConnection(options.threadPerConnection);
    m_http.setReadRate(options.readRate);
    // The port is read back from the server because options.port may be 0, which picks a free one.
    // If listening fails, m_port keeps its initial value.
    if (m_http.listen(options.port, options.tls))
        m_port = m_http.port();
}

FakeStudio::~FakeStudio() = default;

QUrl FakeStudio::base() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_http.tls() ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port));
}

QUrl FakeStudio::captiveProbeUrl() const
{
    // Leads to the success page in builtIn(). A test can play a captive portal by scripting
    // another reply for "/hotspot-detect.html".
    return QUrl(base().toString() + QStringLiteral("/hotspot-detect.html"));
}

QJsonObject FakeStudio::defaultStudio()
{
    // Starts in a state that api() lets through: the status is "active" and no consent is
    // required. The maxBytes value is 25 * 1024 * 1024 * 1024, equal to the fallback in upload()
    // for a record without that limit.
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("ab12c")},
        {QStringLiteral("name"), QString::fromUtf8("สตูดิโอทดสอบ")},
        {QStringLiteral("contact"), QStringLiteral("@fakestudio")},
        {QStringLiteral("status"), QStringLiteral("active")},
        {QStringLiteral("statusAt"), QStringLiteral("2026-01-01T00:00:00Z")},
        {QStringLiteral("pdpaRequired"), false},
        {QStringLiteral("pdpaCurrent"), QStringLiteral("2026-10b")},
        {QStringLiteral("limits"), QJsonObject{
            {QStringLiteral("maxBytes"), 26843545600LL},
            {QStringLiteral("maxJobs"), 60},
            {QStringLiteral("retentionDays"), 60},
            {QStringLiteral("maxFileMB"), 30},
            {QStringLiteral("maxEdge"), QStringLiteral("2048")},
            {QStringLiteral("maxPhotosPerJob"), 0},
            {QStringLiteral("unlimited"), false},
        }},
        {QStringLiteral("appState"), QStringLiteral("latest")},
        {QStringLiteral("pluginState"), QStringLiteral("latest")},
        {QStringLiteral("versions"), QJsonObject{
            {QStringLiteral("latestApp"), QStringLiteral("1.0.0")},
            {QStringLiteral("minApp"), QStringLiteral("1.0.0")},
            {QStringLiteral("downloadUrl"), QStringLiteral("https://example.invalid/download")},
            {QStringLiteral("latestPlugin"), QStringLiteral("1.0.0")},
        }},
        {QStringLiteral("today"), QStringLiteral("2026-01-01")},
    };
}

void FakeStudio::script(const QString& method, const QString& pattern, const FakeHttpReply& reply, int times)
{
    // The wrapper returns a reply for each matching request, so unlike a custom handler it does
    // not pass a request on.
    script(method, pattern, [reply](const FakeHttpRequest&) { return std::optional<FakeHttpReply>(reply); }, times);
}

void FakeStudio::script(const QString& method, const QString& pattern, ScriptHandler handler, int times)
{
    // Scripts are tried in the order they were added. A positive `times` is the number of replies
    // left, 0 means used up, and a negative value is not counted down, so the script stays in
    // force.
    m_scripts.append(Script{method, pattern, std::move(handler), times});
}

void FakeStudio::clearScripts()
{
    m_scripts.clear();
}

FakeHttpReply FakeStudio::error(int status, const QString& code, const QJsonObject& details)
{
    QJsonObject o = details;
    // Inserted after the details, so the code wins if they also have an "error" field.
    o.insert(QStringLiteral("error"), code);
    return FakeHttpReply::json(status, o);
}

FakeStudio::Event& FakeStudio::addEvent(const QString& folder, const QString& code)
{
    // Adds the event without the checks that createEvent() makes, so a test can set up states a
    // client could not reach. The returned reference points into `events`; do not keep it across a
    // later addition or removal.
    Event e;
    // Pads the counter to four digits: 7 gives "ev0007". A code passed in is taken as it is,
    // without a check for duplicates, and event() finds the first of two equal ones.
    e.code = code.isEmpty() ? QStringLiteral("ev%1").arg(m_nextCode++, 4, 10, QLatin1Char('0')) : code;
    e.folder = folder;
    e.title = folder;
    e.created = nowText();
    events.append(e);
    return events.last();
}

FakeStudio::Event* FakeStudio::event(const QString& code)
{
    // The pointer refers to the list's own element, so callers can change the event through it,
    // but it holds good only until the list changes.
    for (Event& e : events) {
        if (e.code == code)
            return &e;
    }
    return nullptr;
}

FakeStudio::Event* FakeStudio::eventForFolder(const QString& folder)
{
    for (Event& e : events) {
        // Compares the stored folder name exactly, including case, and not the form that
        // webFolder() gives to clients.
        if (e.folder == folder)
            return &e;
    }
    return nullptr;
}

void FakeStudio::storePhoto(Event& e, const QString& name, const QByteArray& data)
{
    // Works out the digest itself in the Base64 form of a Content-MD5 header, so a seeded photo
    // carries the same kind of value as one that came through upload().
    const QByteArray md5 = QCryptographicHash::hash(data, QCryptographicHash::Md5).toBase64();
    e.photos.insert(name, Photo{name, data, md5, {}, nowText()});
}

bool FakeStudio::matches(const QString& method, const QString& pattern, const FakeHttpRequest& request)
{
    // The comparison is case-sensitive, so patterns need "GET" and not "get"; "*" accepts any
    // method.
    if (method != QLatin1String("*") && method.toUtf8() != request.method)
        return false;
    // A pattern without a leading slash is relative to the API root: "me" becomes "/api/admin/me".
    // Pages outside the API need the full path, such as "/privacy".
    const QString full = pattern.startsWith(QLatin1Char('/')) ? pattern : kApiRoot + pattern;
    // The match is against the decoded path without the query. A "%2F" inside a segment has become
    // "/" by then, so a single "*" does not span it.
    return wildcard(full).match(request.path()).hasMatch();
}

QList<FakeHttpRequest> FakeStudio::received(const QString& method, const QString& pattern) const
{
    QList<FakeHttpRequest> out;
    // Gives copies in the order of arrival, including requests that a script answered.
    for (const FakeHttpRequest& r : requests) {
        if (matches(method, pattern, r))
            out << r;
    }
    return out;
}

FakeHttpReply FakeStudio::handle(const FakeHttpRequest& request)
{
    // Recorded before any script runs, so received() also shows requests whose reply is a dropped
    // or hanging connection.
    requests.append(request);
    // The first matching script that returns a reply wins. One that returns nothing lets the
    // search go on to later scripts and then to the built-in answer, and does not use up a turn.
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        Script& s = m_scripts[i];
        if (s.times == 0 || !matches(s.method, s.pattern, request))
            continue;
        const ScriptHandler handler = s.handler; // the handler may add scripts
        if (std::optional<FakeHttpReply> reply = handler(request)) {
            // Looked up again by index because `s` may dangle once the handler has appended to
            // m_scripts, which can move its elements.
            if (m_scripts[i].times > 0)
                --m_scripts[i].times;
            return *reply;
        }
    }
    // The general delay applies to built-in answers alone; a scripted reply carries its own delay.
    return builtIn(request).delayed(replyDelayMs);
}

// The administrator page: a login form whose script keeps the key in the
// origin's web storage once the back end knows it, as the studio's pages do.
const QByteArray FakeStudio::adminPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Studio admin</title></head>
<body>
<form id="login"><input id="key" autocomplete="off"><button id="enter" type="submit">Log in</button></form>
<p id="state"></p>
<script>
document.getElementById('login').addEventListener('submit', function (event) {
  event.preventDefault();
  var key = document.getElementById('key').value.trim();
  fetch('/api/admin/me', { headers: { 'x-admin-key': key } }).then(function (reply) {
    if (reply.status === 401) { document.getElementById('state').textContent = 'wrong key'; return; }
    return reply.json().then(function (json) {
      if (json.role !== 'owner') localStorage.setItem('vorbelStudioKey', key);
      document.getElementById('state').textContent = 'logged in';
    });
  });
});
</script>
</body></html>
)HTML";

// A page with a top-level card, the part that printing keeps.
const QByteArray FakeStudio::cardPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Card</title></head>
<body><header>menu</header><div id="card">QR card</div></body></html>
)HTML";

FakeHttpReply FakeStudio::builtIn(const FakeHttpRequest& request)
{
    const QString path = request.path();
    // Also takes the root without its trailing slash. mid(2) drops "api" and "admin", so
    // "/api/admin/events/ev0001" arrives as {"events", "ev0001"}; the bare root arrives as an
    // empty list, fits no route and gives the JSON 404.
    if (path.startsWith(kApiRoot) || path == kApiRoot.chopped(1))
        return api(request, request.segments().mid(2));
    if (path == QLatin1String("/privacy") && request.method == "GET") {
        // With newWeb off the page is missing, as on a site that does not have it yet.
        if (!newWeb)
            return FakeHttpReply::text(404, "<html><body>Not found</body></html>");
        return FakeHttpReply::text(200, QString::fromUtf8("<html><head><title>นโยบายความเป็นส่วนตัว</title></head>"
                                                          "<body>privacy</body></html>").toUtf8());
    }
    // Answers whatever the method, unlike the pages around it.
    if (path == QLatin1String("/hotspot-detect.html"))
        return FakeHttpReply::text(200, "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>");
    if (path == QLatin1String("/admin") && request.method == "GET")
        return FakeHttpReply::text(200, adminPage);
    if (path == QLatin1String("/card") && request.method == "GET")
        return FakeHttpReply::text(200, cardPage);
    return FakeHttpReply::text(404, "<html><body>Not found</body></html>");
}

FakeHttpReply FakeStudio::api(const FakeHttpRequest& request, const QStringList& path)
{
    enum class Route { me, pdpa, status, report, events, upload, thumb, photos, overview, stats, storage, trash, release, event };
    struct RouteRow {
        QStringList shape; // "*": any one segment
        QByteArray method;
        Route route;
    };
    // Each shape occurs once, which is why the method can be checked after the search: a GET on
    // "events" finds the row and gets 405, while an unknown path gets 404. A second row with the
    // same shape but another method would not be reached.
    static const RouteRow rows[] = {
        {{QStringLiteral("me")}, "GET", Route::me},
        {{QStringLiteral("pdpa-accept")}, "POST", Route::pdpa},
        {{QStringLiteral("status")}, "POST", Route::status},
        {{QStringLiteral("report")}, "POST", Route::report},
        {{QStringLiteral("events")}, "POST", Route::events},
        {{QStringLiteral("overview")}, "GET", Route::overview},
        {{QStringLiteral("storage")}, "GET", Route::storage},
        {{QStringLiteral("trash")}, "GET", Route::trash},
        {{QStringLiteral("release")}, "POST", Route::release},
        {{QStringLiteral("events"), QStringLiteral("*")}, "DELETE", Route::event},
        {{QStringLiteral("events"), QStringLiteral("*"), QStringLiteral("photos")}, "GET", Route::photos},
        {{QStringLiteral("events"), QStringLiteral("*"), QStringLiteral("stats")}, "GET", Route::stats},
        {{QStringLiteral("events"), QStringLiteral("*"), QStringLiteral("upload"), QStringLiteral("*")}, "PUT", Route::upload},
        {{QStringLiteral("events"), QStringLiteral("*"), QStringLiteral("upload"), QStringLiteral("thumbs"), QStringLiteral("*")}, "PUT", Route::thumb},
    };
    const RouteRow* found = nullptr;
    for (const RouteRow& row : rows) {
        if (row.shape.size() != path.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < path.size() && same; ++i)
            same = row.shape[i] == QLatin1String("*") || row.shape[i] == path[i];
        if (same) {
            found = &row;
            break;
        }
    }
    if (!found)
        return error(404, QStringLiteral("not_found"));
    if (request.method != found->method)
        return error(405, QStringLiteral("method_not_allowed"));
    const Route route = found->route;

    // Comes after the route lookup, so 404 and 405 are given even without a key. It must come
    // before the status checks, so that a caller without a valid key does not learn the studio's
    // state. It can also register the device as a side effect.
    if (auto refused = refuseCaller(request, route == Route::me))
        return *refused;

    const QString statusText = studio.value(QLatin1String("status")).toString();
    const bool creates = route == Route::events;
    const bool uploads = route == Route::upload || route == Route::thumb;
    // "me" is exempt so that a client of a blocked or suspended studio can still read the status
    // that explains the refusals elsewhere.
    if (route != Route::me) {
        if (statusText == QLatin1String("blocked"))
            return error(403, QStringLiteral("studio_blocked"));
        if (statusText == QLatin1String("suspended"))
            return error(403, QStringLiteral("studio_suspended"));
    }
    // A paused studio can still list, delete and release; creating events and uploading are what
    // stop.
    if ((creates || uploads) && statusText == QLatin1String("paused"))
        return error(403, QStringLiteral("studio_paused"));
    // Closing refuses new events but lets uploads into existing ones finish.
    if (creates && statusText == QLatin1String("closing"))
        return error(403, QStringLiteral("studio_closing"));
    // Both conditions are needed: pdpaRequired without a termsVersion asks for consent but does
    // not hold up work. pdpaAccept() clears the two together.
    if ((creates || uploads) && studio.value(QLatin1String("pdpaRequired")).toBool()
        && !studio.value(QLatin1String("termsVersion")).toString().isEmpty())
        return error(403, QStringLiteral("terms_required"));

    switch (route) {
    case Route::me:
        return me(request);
    case Route::pdpa:
        return pdpaAccept(request);
    case Route::status:
        // A body that cannot be read as an object is still recorded, as an empty one, so the
        // number of entries equals the number of reports that got this far.
        statusReports.append(bodyObject(request));
        return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("skipped"), false}});
    case Route::report:
        // Kept as raw text and not parsed, so a test can check exactly what was sent.
        reports.append(QString::fromUtf8(request.body));
        return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("id"), QStringLiteral("r%1").arg(m_nextReport++)}});
    case Route::events:
        return createEvent(request);
    case Route::upload:
        return upload(request, path[1], path[3], false);
    case Route::thumb:
        return upload(request, path[1], path[4], true);
    case Route::photos: {
        const Event* e = event(path[1]);
        if (!e)
            return error(404, QStringLiteral("not_found"));
        QJsonArray list;
        for (const Photo& p : e->photos)
            list.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("size"), p.data.size()}, {QStringLiteral("uploaded"), p.uploaded}});
        return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("photos"), list}});
    }
    case Route::overview:
        return overview();
    case Route::stats: {
        const Event* e = event(path[1]);
        if (!e)
            return error(404, QStringLiteral("not_found"));
        return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("views"), e->views}, {QStringLiteral("saves"), e->saves}});
    }
    case Route::storage:
        return storage();
    case Route::trash: {
        QJsonArray list;
        for (const TrashItem& t : trash)
            list.append(QJsonObject{{QStringLiteral("name"), webFolder(t.folder)}, {QStringLiteral("time"), t.time}, {QStringLiteral("hidden"), t.hidden}});
        return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("trash"), list}});
    }
    case Route::release:
        return release(request);
    case Route::event:
        return deleteEvent(path[1]);
    }
    // Each case above returns, so this is reached just for a value outside the enum.
    return error(500, QStringLiteral("server_error"));
}

std::optional<FakeHttpReply> FakeStudio::refuseCaller(const FakeHttpRequest& request, bool isMe)
{
    // An empty result lets the request through. The checks run from key to device format, changed
    // identifier, revocation and device limit, and the first failure decides the error. For "me"
    // the device refusals are waived, because me() reports them inside its answer.
    const QString key = QString::fromUtf8(request.header("x-admin-key"));
    if (key.isEmpty() || (key != studioKey && key != ownerKey))
        return error(401, QStringLiteral("unauthorized"));
    // The owner key opens "me" and nothing else, and is not tied to a device.
    if (key == ownerKey)
        return isMe ? std::nullopt : std::optional(error(403, QStringLiteral("forbidden")));

    const QString device = QString::fromUtf8(request.header("x-vorbel-device"));
    // Without requireDevice, a missing or malformed identifier passes and is not registered, so it
    // takes no place under the limit.
    if (!validDevice(device))
        return requireDevice ? std::optional(error(400, QStringLiteral("device_required"))) : std::nullopt;
    const QString previous = QString::fromUtf8(request.header("x-vorbel-device-prev"));
    // Swapping the identifiers keeps the count unchanged. With a limit of 2 and both places taken,
    // a machine that sends its old identifier along keeps its place instead of being refused as a
    // third.
    if (!devices.contains(device) && devices.contains(previous)) {
        devices.remove(previous); // the machine changed its identifier
        devices.insert(device);
    }
    if (revokedDevices.contains(device))
        return isMe ? std::nullopt : std::optional(error(403, QStringLiteral("device_revoked")));
    if (!devices.contains(device)) {
        // A maxDevices of 0 means no limit. With 2, a third device is refused while the two known
        // ones go on. On "me" the device passes but stays unregistered, which is how deviceJson()
        // recognises it.
        if (maxDevices > 0 && devices.size() >= maxDevices)
            return isMe ? std::nullopt : std::optional(error(403, QStringLiteral("device_limit"), QJsonObject{{QStringLiteral("max"), maxDevices}}));
        devices.insert(device);
    }
    return std::nullopt;
}

QJsonObject FakeStudio::deviceJson(const QString& device) const
{
    // Relies on refuseCaller() having run for this request: it registers a valid device unless the
    // limit stops it, so one that is valid, not revoked and still unknown must be over the limit.
    QJsonObject o{{QStringLiteral("allowed"), true}, {QStringLiteral("reason"), QString()}, {QStringLiteral("used"), devices.size()}};
    if (maxDevices > 0)
        o.insert(QStringLiteral("max"), maxDevices);
    if (revokedDevices.contains(device)) {
        o.insert(QStringLiteral("allowed"), false);
        o.insert(QStringLiteral("reason"), QStringLiteral("revoked"));
    } else if (validDevice(device) && !devices.contains(device)) {
        o.insert(QStringLiteral("allowed"), false);
        o.insert(QStringLiteral("reason"), QStringLiteral("limit"));
    }
    return o;
}

qint64 FakeStudio::usageBytes() const
{
    // Added up afresh on each call, so photos that a test puts in or takes out directly count at
    // once. Thumbnails count as well as full photos.
    qint64 total = 0;
    for (const Event& e : events) {
        for (const Photo& p : e.photos)
            total += p.data.size();
        for (const Photo& p : e.thumbs)
            total += p.data.size();
    }
    return total;
}

QJsonObject FakeStudio::studioRecord() const
{
    // Works on a copy, and the live figures replace any fields of the same names that a test has
    // put into `studio`.
    QJsonObject o = studio;
    o.insert(QStringLiteral("usageBytes"), usageBytes());
    o.insert(QStringLiteral("jobsActive"), events.size());
    o.insert(QStringLiteral("jobsCounted"), events.size());
    return o;
}

FakeHttpReply FakeStudio::me(const FakeHttpRequest& request)
{
    // Owner answers carry no device or usage data. Any other key that gets here is the studio's,
    // since refuseCaller() has turned the rest away.
    if (QString::fromUtf8(request.header("x-admin-key")) == ownerKey) {
        return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("role"), QStringLiteral("owner")},
                                                    {QStringLiteral("versions"), studio.value(QLatin1String("versions"))}});
    }
    QJsonObject o = studioRecord();
    o.insert(QStringLiteral("role"), QStringLiteral("studio"));
    o.insert(QStringLiteral("device"), deviceJson(QString::fromUtf8(request.header("x-vorbel-device"))));
    return FakeHttpReply::json(200, o);
}

FakeHttpReply FakeStudio::pdpaAccept(const FakeHttpRequest& request)
{
    const QString version = bodyObject(request).value(QLatin1String("version")).toString();
    if (version.isEmpty())
        return error(400, QStringLiteral("bad_version"));
    // Each non-empty version is recorded and answered with ok, but an outdated one leaves the
    // consent state alone: with "2026-10b" current, accepting "2026-10a" does not lift
    // pdpaRequired.
    acceptedVersions.append(version);
    if (version == studio.value(QLatin1String("pdpaCurrent")).toString()) {
        studio.insert(QStringLiteral("pdpaRequired"), false);
        studio.insert(QStringLiteral("pdpaVersion"), version);
        studio.insert(QStringLiteral("pdpaAcceptedAt"), nowText());
        studio.remove(QStringLiteral("termsVersion"));
    }
    return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
}

QJsonObject FakeStudio::eventJson(const Event& e) const
{
    QJsonObject o{
        {QStringLiteral("code"), e.code},
        {QStringLiteral("folder"), webFolder(e.folder)},
        {QStringLiteral("title"), e.title},
        {QStringLiteral("date"), e.date},
        {QStringLiteral("created"), e.created},
        {QStringLiteral("active"), e.active},
        {QStringLiteral("coverVer"), 0},
        {QStringLiteral("hidden"), QJsonArray{}},
        {QStringLiteral("studio"), studio.value(QLatin1String("id"))},
    };
    // The field is left out when no deletion is planned, so clients must treat it as optional.
    if (e.deleteAt)
        o.insert(QStringLiteral("deleteAt"), *e.deleteAt);
    return o;
}

FakeHttpReply FakeStudio::createEvent(const FakeHttpRequest& request)
{
    const QJsonObject body = bodyObject(request);
    const QJsonValue folderValue = body.value(QLatin1String("folder"));
    // A missing or non-string folder is a malformed request, kept apart from a string that breaks
    // the naming rules.
    if (!folderValue.isString())
        return error(400, QStringLiteral("bad_request"));
    const QString folder = folderValue.toString();
    if (badFolder(folder))
        return error(400, QStringLiteral("bad_folder"));
    // Makes creation repeatable: a second request for the folder gets the same event with status
    // 200 instead of 201. It stands before the quota check, so a studio at its limit can still
    // reopen an event, and the title and date of the repeat are ignored.
    if (const Event* existing = eventForFolder(folder)) {
        QJsonObject o = eventJson(*existing);
        o.insert(QStringLiteral("existing"), true);
        return FakeHttpReply::json(200, o);
    }
    // A deleted event's folder name stays taken until release() removes it from the trash.
    for (const TrashItem& t : trash) {
        if (t.folder == folder)
            return error(409, QStringLiteral("in_trash"));
    }
    const QJsonObject limits = studio.value(QLatin1String("limits")).toObject();
    const qint64 maxJobs = limits.value(QLatin1String("maxJobs")).toInteger(60);
    // With maxJobs at 60, the 60th event is created while 59 exist, and the next request is
    // refused.
    if (!limits.value(QLatin1String("unlimited")).toBool() && events.size() >= maxJobs)
        return error(403, QStringLiteral("quota_jobs"), QJsonObject{{QStringLiteral("max"), maxJobs}});
    Event& e = addEvent(folder);
    // Without a title the folder name serves; a missing date becomes an empty string.
    e.title = body.value(QLatin1String("title")).toString(folder);
    e.date = body.value(QLatin1String("date")).toString();
    QJsonObject o = eventJson(e);
    o.insert(QStringLiteral("existing"), false);
    return FakeHttpReply::json(201, o);
}

FakeHttpReply FakeStudio::upload(const FakeHttpRequest& request, const QString& code, const QString& file, bool thumb)
{
    // The order of the checks below decides which error a request with several faults gets, and
    // nothing is stored until all have passed.
    Event* e = event(code);
    if (!e)
        return error(404, QStringLiteral("not_found"));
    if (!request.hasHeader("content-length") && !request.header("transfer-encoding").contains("chunked"))
        return error(411, QStringLiteral("length_required"));
    // The header is tested for first because bodyMd5 is empty without it, and two empty values
    // would compare equal.
    if (!request.hasHeader("content-md5") || request.header("content-md5") != request.bodyMd5)
        return error(400, QStringLiteral("bad_md5"));
    const QJsonObject limits = studio.value(QLatin1String("limits")).toObject();
    const qint64 maxFileMB = limits.value(QLatin1String("maxFileMB")).toInteger(30);
    // A limit of 30 allows 31457280 bytes; a body of exactly that size passes and one byte more is
    // refused.
    if (request.body.size() > maxFileMB * 1024 * 1024)
        return error(413, QStringLiteral("too_large"), QJsonObject{{QStringLiteral("limitMB"), maxFileMB}});
    // A JPEG stream begins with these two bytes. Nothing after them is examined, so tests can send
    // short made-up bodies.
    if (!request.body.startsWith("\xFF\xD8"))
        return error(415, QStringLiteral("not_jpeg"));
    if (badFileName(file))
        return error(400, QStringLiteral("bad_name"));
    // The full photo has to be uploaded before its thumbnail, under the same name.
    if (thumb && !e->photos.contains(file))
        return error(409, QStringLiteral("no_full"));
    const qint64 maxBytes = limits.value(QLatin1String("maxBytes")).toInteger(26843545600LL);
    const qint64 usage = usageBytes();
    // Filling the quota exactly is allowed: with maxBytes 1000 and 900 in use, a body of 100 bytes
    // fits and one of 101 does not.
    if (!limits.value(QLatin1String("unlimited")).toBool() && usage + request.body.size() > maxBytes) {
        return error(403, QStringLiteral("quota_bytes"),
                     QJsonObject{{QStringLiteral("usageBytes"), usage}, {QStringLiteral("maxBytes"), maxBytes}});
    }
    Photo p{file, request.body, request.header("content-md5"), request.header("x-vorbel-mtime"), nowText()};
    (thumb ? e->thumbs : e->photos).insert(file, p);
    return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("size"), p.data.size()}});
}

FakeHttpReply FakeStudio::overview() const
{
    QJsonArray list;
    QJsonObject counts;
    for (const Event& e : events) {
        list.append(eventJson(e));
        // Keyed by the same web name that eventJson() gives as "folder", so a client can join the
        // two. Thumbnails are not counted.
        counts.insert(webFolder(e.folder), e.photos.size());
    }
    QJsonObject record = studioRecord();
    return FakeHttpReply::json(200, QJsonObject{
        {QStringLiteral("events"), list},
        {QStringLiteral("counts"), counts},
        {QStringLiteral("limits"), studio.value(QLatin1String("limits"))},
        {QStringLiteral("jobsActive"), events.size()},
        {QStringLiteral("studio"), record},
    });
}

FakeHttpReply FakeStudio::storage() const
{
    QJsonObject folders;
    for (const Event& e : events) {
        // Counts the same data as usageBytes(), photos and thumbnails, so the folder figures add
        // up to "bytes" as long as their web names differ.
        qint64 bytes = 0;
        for (const Photo& p : e.photos)
            bytes += p.data.size();
        for (const Photo& p : e.thumbs)
            bytes += p.data.size();
        folders.insert(webFolder(e.folder), bytes);
    }
    const QJsonObject limits = studio.value(QLatin1String("limits")).toObject();
    return FakeHttpReply::json(200, QJsonObject{
        {QStringLiteral("bytes"), usageBytes()},
        {QStringLiteral("maxBytes"), limits.value(QLatin1String("maxBytes"))},
        {QStringLiteral("folders"), folders},
    });
}

FakeHttpReply FakeStudio::release(const FakeHttpRequest& request)
{
    const QString folder = bodyObject(request).value(QLatin1String("folder")).toString();
    // A name in use by a live event cannot be released. The comparison takes the stored folder
    // name, not its web form.
    if (eventForFolder(folder))
        return error(409, QStringLiteral("in_use"));
    const qsizetype before = trash.size();
    trash.removeIf([&folder](const TrashItem& t) { return t.folder == folder; });
    // Releasing a name that is not in the trash still succeeds, with "released" false, so a
    // repeated request does no harm.
    return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("released"), trash.size() < before}});
}

FakeHttpReply FakeStudio::deleteEvent(const QString& code)
{
    // The distance from the start is the index; when nothing matches it equals the size, which the
    // next check catches.
    const qsizetype i = std::find_if(events.cbegin(), events.cend(), [&code](const Event& e) { return e.code == code; }) - events.cbegin();
    if (i == events.size())
        return error(404, QStringLiteral("not_found"));
    // Must come before removeAt(), which takes away the element it reads. The photos go with the
    // event, so the usage falls at once, while the folder name stays blocked by its trash entry.
    trash.append(TrashItem{events.at(i).folder, nowText(), false});
    events.removeAt(i);
    return FakeHttpReply::json(200, QJsonObject{{QStringLiteral("ok"), true}});
}
