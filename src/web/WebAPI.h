#pragma once

#include "web/ApiResult.h"
#include "web/EventMeta.h"
#include "web/EventStats.h"
#include "web/MeResult.h"
#include "web/StatusBody.h"
#include "web/WebAPIConfig.h"
#include "web/WebReplies.h"
#include "web/WebTransport.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <optional>

// The client of the studio's web back end: its endpoints, each sent through
// the WebTransport (the "/api/admin/" address, the key, the common headers,
// no redirect, no cookie, no cache) and ending in its value or an ApiError
// (never an exception).
//
// All calls are asynchronous: they return a QFuture that is finished on the
// thread the WebAPI lives in (an upload with its key at hand: on the network
// thread); use `future.then(context, ...)` to continue on another object's
// thread. Calls may be made from any thread and overlap freely. A call still
// running when the WebAPI is destroyed is cancelled.
class WebAPI : public QObject {
    Q_OBJECT
public:
    // Gives the studio key, or nothing when no key is set.
    using KeyProvider = WebTransport::KeyProvider;
    // The key known without a wait for a web address; asked from any thread.
    using KeyAtHand = WebTransport::KeyAtHand;

    WebAPI(WebAPIConfig config, KeyProvider key, KeyAtHand keyAtHand = {}, QObject* parent = nullptr);
    ~WebAPI() override;

    const WebAPIConfig& config() const { return m_transport.config(); }
    // Points every later call at another web address (the user changed it);
    // calls already sent finish where they went. On the client's own thread.
    void setBase(const QUrl& base) { m_transport.setBase(base); }

    // True when the key provider gives a text, even an empty one.
    QFuture<bool> hasKey();
    // A hash of the key, stable during this run; nothing without a key.
    QFuture<std::optional<size_t>> keyHash();

    // Percent-encodes one path segment, "/", "?", "#", "%" and ";" included.
    static QString pathEscape(const QString& text);
    // A web folder name without its studio prefix ("_ab12c/Wedding" gives "Wedding").
    static QString bare(const QString& folder);
    // An event record from a web event object, its folder without the prefix.
    static std::optional<EventMeta> meta(QJsonObject object);
    // Seconds an upload of `bytes` may take: at least `least`, one per 100,000 bytes.
    static double uploadTimeout(qint64 bytes, double least = 60);
    // Seconds the administrator report may take: at least 60.
    static double reportTimeout(double configured);

    // Studio: whom the key belongs to, the agreement, the status report, the
    // administrator report, the web site's generation, the captive-portal probe.
    QFuture<ApiResult<MeResult>> me();
    QFuture<ApiResult<void>> pdpaAccept(const QString& version);
    QFuture<ApiResult<bool>> status(const StatusBody& body);
    QFuture<ApiResult<QString>> report(const QString& text);
    QFuture<WebGeneration> webGeneration();
    QFuture<std::optional<bool>> captiveProbeOK();

    // Events: create, upload, list and read, release names, delete.
    QFuture<ApiResult<CreatedEvent>> createEventDetailed(const QString& folder, const QString& date);
    QFuture<ApiResult<EventMeta>> createEvent(const QString& folder, const QString& date);
    // `md5` is the Base64 MD5 of `data`; `mtime` seconds since 1970 (sent when above 0).
    QFuture<ApiResult<qint64>> upload(const QString& code, const QString& file, const QByteArray& data,
                                      const QString& md5, double mtime, bool thumb);
    QFuture<ApiResult<QList<WebPhoto>>> photos(const QString& code);
    QFuture<ApiResult<WebOverview>> overview();
    QFuture<ApiResult<EventStats>> stats(const QString& code);
    QFuture<ApiResult<WebStorage>> storage(bool fresh);
    QFuture<ApiResult<QList<WebTrashItem>>> trash();
    QFuture<ApiResult<bool>> release(const QString& folder);
    QFuture<ApiResult<void>> deleteEvent(const QString& code, bool photos);

private:
    using Endpoint = WebTransport::Endpoint;
    using Exchange = WebTransport::Exchange;

    // A POST of a JSON object.
    static Endpoint jsonPost(const QString& path, const QJsonObject& body);
    // The acceptance test of the calls that only confirm: "ok" is true.
    static bool okTrue(const QJsonObject& object);

    template <typename T>
    QFuture<ApiResult<T>> call(Endpoint endpoint, WebTransport::Mapper<T> map)
    {
        return m_transport.call<T>(std::move(endpoint), std::move(map));
    }

    WebTransport m_transport;
};
