#pragma once

#include "FakeHttp.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// A fake studio web back end: an HTTP server on 127.0.0.1 that plays one
// studio and answers the whole studio web API as the application expects it.
// Tests, benchmarks and the runnable `fake-studio` program use it.
//
// Starting it
//     FakeStudio studio;                       // listens at once, free port
//     config.base = studio.base();             // http://127.0.0.1:<port>
//     key = studio.studioKey;                  // the studio key it accepts
//   FakeStudio studio({.tls = true}) speaks HTTPS with the test certificate;
//   FakeHttpServer::trustedRoots() gives the certificates a client trusts to accept it.
//
// What it answers (paths under /api/admin/; every reply is JSON unless said)
//   GET    me                          {"role":"studio", ...the studio record}; the owner key
//                                      gets {"role":"owner","versions":{...}}
//   POST   pdpa-accept {"version"}     {"ok":true}; the current version clears the demand
//   POST   status  <status body>       {"ok":true,"skipped":false}; kept in statusReports
//   POST   report  <plain text>        {"ok":true,"id":"r<n>"}; kept in reports
//   POST   events {"folder","title","date","message","auto"}
//                                      the event object ("folder" carries the studio prefix
//                                      "_<prefix>/"), "existing":true for a folder that
//                                      already has an active event
//   PUT    events/<code>/upload/<file>         stores a photo:   {"ok":true,"size":n}
//   PUT    events/<code>/upload/thumbs/<file>  stores a thumbnail
//   GET    events/<code>/photos        {"photos":[{"name","size","uploaded"}]}
//   GET    overview                    {"events":[...],"counts":{...},"limits":{...},
//                                       "jobsActive":n,"studio":{...}}
//   GET    events/<code>/stats         {"views":n,"saves":n}
//   GET    storage[?fresh=1]           {"bytes":n,"maxBytes":n,"folders":{...}}
//   GET    trash                       {"trash":[{"name","time","hidden"}]}
//   POST   release {"folder"}          {"ok":true,"released":bool}
//   DELETE events/<code>[?photos=1]    {"ok":true}; the folder moves to the trash
//   GET    /privacy                    the current site's privacy page (404 when !newWeb)
//   GET    /hotspot-detect.html        a captive-portal probe page holding "Success"
//   GET    /admin                      the administrator page (adminPage): a login form
//                                      (#key, #enter) that reads "me" with the typed key and,
//                                      unless it is refused or an owner's, keeps it in
//                                      localStorage "vorbelStudioKey"
//   GET    /card                       a page with a top-level element "card" (cardPage)
//
// Refusals, in this order, as {"error":"<code>", details...} with an HTTP status:
//   unknown path 404 not_found; known path, other method 405 method_not_allowed;
//   no or wrong "x-admin-key" 401 unauthorized (owner key on anything but me: 403 forbidden);
//   requireDevice and no valid "x-vorbel-device" 400 device_required; a revoked device
//   403 device_revoked; a new device beyond maxDevices 403 device_limit {"max"}
//   ("me" still answers, with the device's state in "device");
//   studio "status" blocked/suspended 403 studio_blocked/studio_suspended (all but me),
//   paused 403 studio_paused (events, uploads), closing 403 studio_closing (events);
//   "pdpaRequired" with a "termsVersion" 403 terms_required (events, uploads).
//   Events: bad folder (empty, over 60 characters, "/", "\" or control characters)
//   400 bad_folder; a folder in the trash 409 in_trash; too many active events
//   403 quota_jobs {"max"}.
//   Uploads: unknown event 404 not_found; no "content-md5" or one that is not the
//   Base64 MD5 of the body 400 bad_md5; over limits.maxFileMB 413 too_large {"limitMB"};
//   not starting like a JPEG 415 not_jpeg; bad file name 400 bad_name; a thumbnail
//   before its photo 409 no_full; over limits.maxBytes 403 quota_bytes {"usageBytes","maxBytes"}.
//   Release: a folder an active event uses 409 in_use.
//
// Scripting: script() puts a reply (or a handler) in front of the built-in
// behaviour for the next `times` requests whose method and path match; the
// first matching script wins. The pattern is a wildcard over the decoded path
// under /api/admin/ ("events/*/upload/*"; "*" stays within one segment, "**"
// crosses segments), or over the whole path when it starts with "/". Method
// "*" matches every method.
//     studio.script("PUT", "events/*/upload/*", FakeStudio::error(500, "server_error"));
//     studio.script("GET", "me", FakeHttpReply::text(200, "<html>login</html>"));
//     studio.script("*", "**", FakeHttpReply::hanging(), -1);  // every API request hangs
// Every request is kept in `requests`, scripted or not. `replyDelayMs` slows
// every built-in reply.
class FakeStudio : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool tls = false;
        quint16 port = 0; // 0: a free port
        bool threadPerConnection = false; // see FakeHttpServer::setThreadPerConnection
        qint64 readRate = 0;              // see FakeHttpServer::setReadRate
    };

    struct Photo {
        QString name;
        QByteArray data;
        QByteArray md5;   // the "content-md5" it came with (checked)
        QByteArray mtime; // the "x-vorbel-mtime" it came with, empty when none
        QString uploaded; // ISO 8601
    };

    struct Event {
        QString code;
        QString folder; // without the studio prefix
        QString title;
        QString date;
        QString created;
        bool active = true;
        std::optional<QString> deleteAt;
        QMap<QString, Photo> photos; // by file name
        QMap<QString, Photo> thumbs; // by file name
        qint64 views = 0;
        qint64 saves = 0;
    };

    struct TrashItem {
        QString folder; // without the studio prefix
        QString time;
        bool hidden = false;
    };

    using ScriptHandler = std::function<std::optional<FakeHttpReply>(const FakeHttpRequest&)>;

    explicit FakeStudio(QObject* parent = nullptr);
    explicit FakeStudio(Options options, QObject* parent = nullptr);
    ~FakeStudio() override;

    bool listening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QUrl base() const;             // http(s)://127.0.0.1:<port>
    QUrl captiveProbeUrl() const;  // base + /hotspot-detect.html

    // The studio it plays; change freely between requests.
    QString studioKey = QStringLiteral("fakestudio00000000000001");
    QString ownerKey = QStringLiteral("fakeowner000000000000001");
    QString prefix = QStringLiteral("ab12c"); // web folders are "_<prefix>/<folder>"
    QJsonObject studio;                       // the record "me" answers; see defaultStudio()
    bool requireDevice = true;
    int maxDevices = 0;                       // 0: any number of machines
    QSet<QString> revokedDevices;
    bool newWeb = true;
    int replyDelayMs = 0;

    // What it holds and what it received.
    QList<Event> events; // in creation order, active ones only
    QList<TrashItem> trash;
    QSet<QString> devices; // machines seen, by "x-vorbel-device"
    QList<FakeHttpRequest> requests;
    QList<QJsonObject> statusReports;
    QStringList reports;
    QStringList acceptedVersions;

    static QJsonObject defaultStudio();
    static const QByteArray adminPage;
    static const QByteArray cardPage;

    // Scripted replies in front of the built-in behaviour; times -1: for ever.
    void script(const QString& method, const QString& pattern, const FakeHttpReply& reply, int times = 1);
    // A handler that answers nothing lets the request go on to later scripts
    // and the built-in behaviour.
    void script(const QString& method, const QString& pattern, ScriptHandler handler, int times = -1);
    void clearScripts();
    // The error reply shape of the back end: {"error":"<code>", details...}.
    static FakeHttpReply error(int status, const QString& code, const QJsonObject& details = {});

    // Seeds an active event, as if the application had created it (a code
    // "ev0001", "ev0002", ... when none is given). The references and
    // pointers below stay valid until `events` changes.
    Event& addEvent(const QString& folder, const QString& code = {});
    Event* event(const QString& code);
    Event* eventForFolder(const QString& folder);
    // Stores a full photo in an event as an upload would, without a request:
    // one another computer sent, or one the studio takes before its answer
    // to an upload from here has gone back.
    void storePhoto(Event& e, const QString& name, const QByteArray& data);
    // The web's form of a folder name: "_<prefix>/<folder>".
    QString webFolder(const QString& folder) const { return QLatin1Char('_') + prefix + QLatin1Char('/') + folder; }

    // The requests whose method and path match (same rules as script()).
    QList<FakeHttpRequest> received(const QString& method, const QString& pattern) const;

    // Closes open connections, hanging ones included.
    void closeConnections() { m_http.closeConnections(); }

private:
    struct Script {
        QString method;
        QString pattern;
        ScriptHandler handler;
        int times;
    };

    FakeHttpReply handle(const FakeHttpRequest& request);
    FakeHttpReply builtIn(const FakeHttpRequest& request);
    FakeHttpReply api(const FakeHttpRequest& request, const QStringList& path);
    std::optional<FakeHttpReply> refuseCaller(const FakeHttpRequest& request, bool isMe);
    FakeHttpReply me(const FakeHttpRequest& request);
    FakeHttpReply createEvent(const FakeHttpRequest& request);
    FakeHttpReply upload(const FakeHttpRequest& request, const QString& code, const QString& file, bool thumb);
    FakeHttpReply overview() const;
    FakeHttpReply storage() const;
    FakeHttpReply release(const FakeHttpRequest& request);
    FakeHttpReply deleteEvent(const QString& code);
    FakeHttpReply pdpaAccept(const FakeHttpRequest& request);
    QJsonObject eventJson(const Event& e) const;
    QJsonObject studioRecord() const;
    QJsonObject deviceJson(const QString& device) const;
    qint64 usageBytes() const;
    static bool matches(const QString& method, const QString& pattern, const FakeHttpRequest& request);

    FakeHttpServer m_http;
    quint16 m_port = 0;
    QList<Script> m_scripts;
    int m_nextCode = 1;
    int m_nextReport = 1;
};
