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
#include <mutex>
#include <optional>

class HttpClient;

// How the studio's web client reaches the back end: builds each request
// under "/api/admin/" of the configured address with the studio key, the
// version and device headers and its time-out, follows no redirect, keeps no
// cookie and no cache, and sends it through its own HTTP client.
//
// Everything runs on the thread the transport lives in: work handed in from
// another thread hops there first, and every result is delivered there. The
// one exception is callFromHere(), for callers on threads of their own.
class WebTransport : public QObject {
    Q_OBJECT
public:
    // Gives the studio key, or nothing when no key is set.
    using KeyProvider = std::function<QFuture<std::optional<QString>>()>;
    // The key known without a wait for the web address `base`, or nothing
    // (none at hand, or one read for another address). Asked from any thread.
    using KeyAtHand = std::function<std::optional<QString>(const QUrl& base)>;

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

    WebTransport(WebAPIConfig config, KeyProvider key, KeyAtHand keyAtHand = {}, QObject* parent = nullptr);
    ~WebTransport() override;

    const WebAPIConfig& config() const { return m_config; }
    // Points every later request at another web address; requests already
    // sent finish where they went. On the transport's own thread.
    void setBase(const QUrl& base);

    // The key as the provider gives it, asked on the transport's thread; a
    // provider that gives up counts as "no key".
    QFuture<std::optional<QString>> currentKey();

    // Sends `endpoint` with the key, classifies the reply, checks it with the
    // endpoint's acceptance test and shapes it with `map`. From any thread.
    template <typename T>
    QFuture<ApiResult<T>> call(Endpoint endpoint, Mapper<T> map);
    // As call(), but with the key at hand the request is built and sent on
    // the calling thread and the future ends on the network thread, so a
    // caller on a thread of its own is answered without waiting for the
    // transport's thread. `map` and the endpoint's acceptance test then run
    // on the network thread: they must touch nothing but what they hold.
    template <typename T>
    QFuture<ApiResult<T>> callFromHere(Endpoint endpoint, Mapper<T> map);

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
    // Sends `endpoint` at once when its key is at hand and nothing in it is
    // refused; `done` then runs on the network thread. False: nothing went.
    bool sendFromHere(const Endpoint& endpoint, std::function<void(Reply)> done);
    // The request of `endpoint` to `base` with `key`, or why it may not go.
    ApiResult<HttpRequest> request(const Endpoint& endpoint, const QUrl& base, const std::optional<QString>& key) const;
    // What turns the exchange of `endpoint` with `to` into its reply for `done`.
    static std::function<void(Exchange)> replying(const Endpoint& endpoint, const QUrl& to, std::function<void(Reply)> done);
    // A reply shaped by `map`, or its error.
    template <typename T>
    static ApiResult<T> shaped(const Mapper<T>& map, const Reply& reply)
    {
        return reply.result.ok() ? map(reply.result.value(), reply.status) : ApiResult<T>(reply.result.error());
    }
    static std::optional<QUrl> url(const QUrl& base, const QString& path, const std::optional<QString>& query);
    void addCommonHeaders(HttpRequest& request) const;
    QUrl base() const;

    WebAPIConfig m_config; // its base is written under m_baseLock, read under it off the transport's thread
    mutable std::mutex m_baseLock;
    const KeyProvider m_key;
    const KeyAtHand m_keyAtHand;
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
        send(endpoint, [resolve, map](const Reply& reply) { resolve(shaped(map, reply)); });
    });
}

template <typename T>
QFuture<ApiResult<T>> WebTransport::callFromHere(Endpoint endpoint, Mapper<T> map)
{
    auto promise = std::make_shared<QPromise<ApiResult<T>>>();
    promise->start();
    QFuture<ApiResult<T>> future = promise->future();
    const bool sent = sendFromHere(endpoint, [promise, map](const Reply& reply) {
        promise->addResult(shaped(map, reply));
        promise->finish();
    });
    return sent ? future : call<T>(std::move(endpoint), std::move(map));
}
