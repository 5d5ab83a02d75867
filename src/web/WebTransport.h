#pragma once

#include "web/ApiResult.h"
#include "web/HttpExchange.h"
#include "web/WebAPIConfig.h"

#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPromise>

#include <functional>
#include <memory>
#include <optional>

class HttpClient;

// How the studio's web client reaches the back end: builds each request
// under "/api/admin/" of the configured address with the studio key, the
// version and device headers and its time-out, follows no redirect, keeps no
// cookie and no cache, and sends it through its own HTTP client.
//
// Everything runs on the thread the transport lives in: work handed in from
// another thread hops there first, and every result is delivered there.
class WebTransport : public QObject {
    Q_OBJECT
public:
    // Gives the studio key, or nothing when no key is set.
    using KeyProvider = std::function<QFuture<std::optional<QString>>()>;

    // One call of the back end under "/api/admin/".
    struct Endpoint {
        QByteArray method;
        QString path;                  // escaped by the caller where needed
        std::optional<QString> query;  // escaped by the caller
        QList<QPair<QByteArray, QByteArray>> headers; // the endpoint's own
        std::optional<QByteArray> body;
        QByteArray contentType;
        std::optional<double> timeout; // seconds; the configured one when absent
        qint64 maxReply = HttpRequest::kJsonReply; // the longest reply the call can need
        std::function<bool(const QJsonObject&)> accept;
    };

    using Exchange = HttpExchange;

    template <typename T>
    using Mapper = std::function<ApiResult<T>(const QJsonObject& object, int status)>;

    WebTransport(WebAPIConfig config, KeyProvider key, QObject* parent = nullptr);
    ~WebTransport() override;

    const WebAPIConfig& config() const { return m_config; }
    // Points every later request at another web address; requests already
    // sent finish where they went. On the transport's own thread.
    void setBase(const QUrl& base) { m_config.base = base; }

    // The key as the provider gives it, asked on the transport's thread; a
    // provider that gives up counts as "no key".
    QFuture<std::optional<QString>> currentKey();

    // Sends `endpoint` with the key, classifies the reply, checks it with the
    // endpoint's acceptance test and shapes it with `map`. From any thread.
    template <typename T>
    QFuture<ApiResult<T>> call(Endpoint endpoint, Mapper<T> map);

    // Runs `work` on the transport's thread; the future ends with the value
    // handed to its resolve function.
    template <typename T>
    QFuture<T> onOwnThread(std::function<void(std::function<void(T)>)> work);

    // Sends one request as it is (plain pages: no key, no common headers);
    // `done` runs on the transport's own thread.
    void exchange(HttpRequest request, std::function<void(Exchange)> done);

    // 1 to 20 ASCII letters, digits, dots or hyphens (a version text fit for a header).
    static bool ok(const QString& version);
    // The transport talks only to https addresses, and to plain http on this machine.
    static bool allowedBase(const QUrl& base);
    // The configured address as text without its trailing slashes.
    static QString trimmedBase(const QUrl& base);

private:
    // A call's classified outcome with its status.
    struct Reply {
        ApiResult<QJsonObject> result;
        int status = 0;
    };

    void send(const Endpoint& endpoint, const std::function<void(Reply)>& done);
    void sendWithKey(const Endpoint& endpoint, const std::optional<QString>& key, const std::function<void(Reply)>& done);
    std::optional<QUrl> url(const QString& path, const std::optional<QString>& query) const;
    void addCommonHeaders(HttpRequest& request) const;

    WebAPIConfig m_config;
    const KeyProvider m_key;
    HttpClient* m_http;
};

template <typename T>
QFuture<T> WebTransport::onOwnThread(std::function<void(std::function<void(T)>)> work)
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
QFuture<ApiResult<T>> WebTransport::call(Endpoint endpoint, Mapper<T> map)
{
    return onOwnThread<ApiResult<T>>([this, endpoint = std::move(endpoint), map = std::move(map)](auto resolve) {
        send(endpoint, [resolve, map](const Reply& reply) {
            resolve(reply.result.ok() ? map(reply.result.value(), reply.status) : ApiResult<T>(reply.result.error()));
        });
    });
}
