#pragma once

#include "web/ApiResult.h"
#include "web/EventMeta.h"
#include "web/EventStats.h"
#include "web/MeResult.h"
#include "web/StatusBody.h"
#include "web/WebAPIConfig.h"
#include "web/WebReplies.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPromise>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// The client of the studio's web back end. Every call goes to "/api/admin/"
// under the configured address with the studio key and the version and
// device headers, follows no redirect, keeps no cookie and no cache, and ends
// in its value or an ApiError (never an exception).
//
// All calls are asynchronous: they return a QFuture that is finished on the
// thread the WebAPI lives in; use `future.then(context, ...)` to continue on
// another object's thread. Calls may be made from any thread and overlap
// freely. A call still running when the WebAPI is destroyed is cancelled.
class WebAPI : public QObject {
    Q_OBJECT
public:
    // Gives the studio key, or nothing when no key is set.
    using KeyProvider = std::function<QFuture<std::optional<QString>>()>;

    WebAPI(WebAPIConfig config, KeyProvider key, QObject* parent = nullptr);
    ~WebAPI() override;

    const WebAPIConfig& config() const { return m_config; }
    // Points every later call at another web address (the user changed it);
    // calls already sent finish where they went. On the client's own thread.
    void setBase(const QUrl& base) { m_config.base = base; }

    // True when the key provider gives a text, even an empty one.
    QFuture<bool> hasKey();
    // A hash of the key, stable during this run; nothing without a key.
    QFuture<std::optional<size_t>> keyHash();

    // Percent-encodes one path segment, "/", "?", "#", "%" and ";" included.
    static QString pathEscape(const QString& text);
    // 1 to 20 ASCII letters, digits, dots or hyphens (a version text fit for a header).
    static bool ok(const QString& version);
    // A web folder name without its studio prefix ("_ab12c/Wedding" gives "Wedding").
    static QString bare(const QString& folder);
    // An event record from a web event object, its folder without the prefix.
    static std::optional<EventMeta> meta(QJsonObject object);
    // The client talks only to https addresses, and to plain http on this machine.
    static bool allowedBase(const QUrl& base);
    // Seconds an upload of `bytes` may take: at least 60, one per 100,000 bytes.
    static double uploadTimeout(qint64 bytes);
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
    // One call of the back end under "/api/admin/".
    struct Endpoint {
        QByteArray method;
        QString path;                  // escaped by the caller where needed
        std::optional<QString> query;  // escaped by the caller
        QList<QPair<QByteArray, QByteArray>> headers; // the endpoint's own
        std::optional<QByteArray> body;
        QByteArray contentType;
        std::optional<double> timeout; // seconds; the configured one when absent
        std::function<bool(const QJsonObject&)> accept;
    };

    // What one exchange gave: the HTTP status (0 without a reply), the body,
    // and the transport failure when there was no reply.
    struct Exchange {
        int status = 0;
        QByteArray body;
        std::optional<QNetworkReply::NetworkError> error;
        std::optional<QString> finalHost;
    };

    // A call's classified and shaped outcome with its status.
    struct Reply {
        ApiResult<QJsonObject> result;
        int status = 0;
    };

    template <typename T>
    using Mapper = std::function<ApiResult<T>(const QJsonObject& object, int status)>;

    // A POST of a JSON object.
    static Endpoint jsonPost(const QString& path, const QJsonObject& body);
    // The acceptance test of the calls that only confirm: "ok" is true.
    static bool okTrue(const QJsonObject& object);

    template <typename T>
    QFuture<ApiResult<T>> call(Endpoint endpoint, Mapper<T> map);
    template <typename T>
    QFuture<T> onOwnThread(std::function<void(std::function<void(T)>)> work);

    QFuture<std::optional<QString>> currentKey();
    void send(const Endpoint& endpoint, const std::function<void(Reply)>& done);
    void sendWithKey(const Endpoint& endpoint, const std::optional<QString>& key, const std::function<void(Reply)>& done);
    std::optional<QUrl> url(const QString& path, const std::optional<QString>& query) const;
    void addCommonHeaders(QNetworkRequest& request) const;
    QNetworkRequest plainRequest(const QUrl& url, double timeout) const;
    void exchange(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& payload,
                  const std::function<void(Exchange)>& done);
    static QString trimmedBase(const QUrl& base);

    WebAPIConfig m_config;
    const KeyProvider m_key;
    QNetworkAccessManager* m_nam;
};

template <typename T>
QFuture<T> WebAPI::onOwnThread(std::function<void(std::function<void(T)>)> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    QMetaObject::invokeMethod(this, [promise, work = std::move(work)] {
        work([promise](T value) {
            promise->addResult(std::move(value));
            promise->finish();
        });
    });
    return future;
}

template <typename T>
QFuture<ApiResult<T>> WebAPI::call(Endpoint endpoint, Mapper<T> map)
{
    return onOwnThread<ApiResult<T>>([this, endpoint = std::move(endpoint), map = std::move(map)](auto resolve) {
        send(endpoint, [resolve, map](const Reply& reply) {
            resolve(reply.result.ok() ? map(reply.result.value(), reply.status) : ApiResult<T>(reply.result.error()));
        });
    });
}
