/*
 * Carries requests to the web's admin API and turns each raw HTTP exchange into a classified
 * reply. There are two ways in: send() waits for the key and then goes through sendWithKey(),
 * while sendFromHere() goes ahead only if a key is already at hand. Both build the request with
 * request(), which checks the key, address and headers before anything leaves, and both hand the
 * outcome to the function made by replying(). The base address can change at run time, so each
 * request takes it once and uses that copy throughout.
 */
#include "web/WebTransport.h"

#include "web/ApiClassifier.h"
#include "web/HttpClient.h"
#include "web/InviteCode.h"

#include "core/AsciiText.h"
#include "core/DeviceIdentity.h"
#include "core/WhenReady.h"

#include <QHostAddress>
#include <QSslCertificate>

#include <algorithm>

namespace {

// Joins the certificates into one PEM text; an empty list gives an empty array.
QByteArray pem(const QList<QSslCertificate>& certificates)
{
    QByteArray out;
    for (const QSslCertificate& c : certificates)
        out += c.toPem();
    return out;
}

// No header value may carry a line break or another control character.
bool safeHeaderValue(const QByteArray& value)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be refused
    // as control characters. A tab is refused, and an empty value passes.
    return std::none_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

} // namespace

// The HTTP client is built from m_config, not from the moved-from parameter, so m_config must stay
// declared before m_http.
WebTransport::WebTransport(WebAPIConfig config, KeyProvider key, KeyAtHand keyAtHand, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_key(std::move(key))
    , m_keyAtHand(std::move(keyAtHand))
    , m_http(new HttpClient(pem(m_config.trustedRoots), this))
{
}

WebTransport::~WebTransport()
{
    // Requests still running are dropped before anything else goes: their
    // futures end cancelled and nothing calls back into a half-destroyed client.
    delete m_http;
}

// Stores the address unchecked; request() applies allowedBase() each time. The lock pairs with
// base(), which sendFromHere() uses.
void WebTransport::setBase(const QUrl& base)
{
    const std::lock_guard lock(m_baseLock);
    m_config.base = base;
}

QUrl WebTransport::base() const
{
    const std::lock_guard lock(m_baseLock);
    return m_config.base;
}

QFuture<std::optional<QString>> WebTransport::currentKey()
{
    // The provider is asked on the transport's own thread (the key store
    // lives on the main thread).
    return onOwnThread<std::optional<QString>>([this](auto resolve) {
        // Two kinds of nothing are folded into one: a provider whose wait ended without a result,
        // and one that reports no key, both resolve to no key.
        whenEnded(m_key(), this, [resolve](const std::optional<std::optional<QString>>& key) {
            resolve(key.value_or(std::nullopt));
        });
    });
}

// Accepts 1 to 20 letters, digits, dots and hyphens: "1.4.2-3" passes, "1.4 beta" fails on its
// space. What passes is therefore fit to go into a header.
bool WebTransport::ok(const QString& version)
{
    return version.size() >= 1 && version.size() <= 20 && AsciiText::onlyLettersDigitsAnd(version, u".-");
}

// Https is accepted for any host, plain http only for this machine itself. Host names are not
// resolved: apart from localhost, only a literal loopback address qualifies.
bool WebTransport::allowedBase(const QUrl& base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    const QString scheme = base.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = base.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// Removes every trailing slash, so that url() can add its own without doubling it.
QString WebTransport::trimmedBase(const QUrl& base)
{
    QString text = base.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// Path and query are joined as they stand, so callers must encode them beforehand; strict parsing
// turns a malformed result into an empty one. Example: a base path of "/web/" and the path "me"
// give "/web/api/admin/me".
std::optional<QUrl> WebTransport::url(const QUrl& base, const QString& path, const std::optional<QString>& query)
{
    QString text = trimmedBase(base) + QStringLiteral("/api/admin/") + path;
    if (query)
        text += QLatin1Char('?') + *query;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void WebTransport::addCommonHeaders(HttpRequest& request) const
{
    request.headers.append(qMakePair(QByteArray("cache-control"), QByteArray("no-store")));
    request.headers.append(qMakePair(QByteArray("accept"), QByteArray("application/json")));
    const QString app = m_config.version.build.isEmpty() ? QStringLiteral("0.0.0") : m_config.version.build;
    // A version that fails the check is left out, and the request still goes without it.
    if (ok(app))
        request.headers.append({"x-vorbel-app", app.toLatin1()});
    if (const auto plugin = m_config.pluginVersion(); plugin && ok(*plugin))
        request.headers.append({"x-vorbel-plugin", plugin->toLatin1()});
    const QString& device = m_config.device.id;
    // Without a valid current identifier the previous one is not sent either.
    if (!DeviceIdentity::valid(device))
        return;
    request.headers.append({"x-vorbel-device", device.toLatin1()});
    // The previous identifier goes along only when it is valid and differs from the current one.
    if (const auto prev = m_config.devicePrev(); prev && *prev != device && DeviceIdentity::valid(*prev))
        request.headers.append({"x-vorbel-device-prev", prev->toLatin1()});
}

void WebTransport::send(const Endpoint& endpoint, const std::function<void(Reply)>& done)
{
    // A key at hand (the store keeps it once read) goes with the request at
    // once; one still being read is waited for.
    whenEnded(currentKey(), this, [this, endpoint, done](const std::optional<std::optional<QString>>& key) {
        // If the wait for the key ended without a result, done is not called. A missing key does
        // go on, and request() refuses it with an error reply.
        if (key)
            sendWithKey(endpoint, *key, done);
    });
}

void WebTransport::sendWithKey(const Endpoint& endpoint, const std::optional<QString>& key,
                               const std::function<void(Reply)>& done)
{
    // Taken once for both the request and the reply check, so a change of base in between cannot
    // make the expected host differ from the one asked.
    const QUrl to = m_config.base;
    ApiResult<HttpRequest> built = request(endpoint, to, key);
    if (!built.ok()) {
        // A refusal is answered from the event queue, as every reply is:
        // never inside the caller's own call.
        QMetaObject::invokeMethod(
            this, [done, refusal = Reply{built.error(), 0}] { done(refusal); }, Qt::QueuedConnection);
        return;
    }
    exchange(built.value(), replying(endpoint, to, done));
}

// Returns false without calling done when no key is at hand or the request is refused; the caller
// must then go another way. After true, done runs on the network thread and must be fit for that.
bool WebTransport::sendFromHere(const Endpoint& endpoint, std::function<void(Reply)> done)
{
    if (!m_keyAtHand)
        return false;
    // The key is asked for the address the request goes to: a key read for
    // another address is never at hand for this one.
    const QUrl to = base();
    const std::optional<QString> key = m_keyAtHand(to);
    if (!key)
        return false;
    ApiResult<HttpRequest> built = request(endpoint, to, key);
    if (!built.ok())
        return false; // refused as call() refuses it
    m_http->send(built.value(), replying(endpoint, to, std::move(done)), HttpClient::Answer::onNetworkThread);
    return true;
}

// Checks come before building, and the first failure is returned as a local error, so nothing is
// sent. The order decides which error shows: a missing key is reported before a bad address.
ApiResult<HttpRequest> WebTransport::request(const Endpoint& endpoint, const QUrl& base,
                                             const std::optional<QString>& key) const
{
    // Only a well-formed studio key ever reaches a header.
    if (!key || !InviteCode::isKey(*key))
        return ApiError::local(ApiCode::unauthorized, ApiError::noKeyMarker());
    const std::optional<QUrl> address = url(base, endpoint.path, endpoint.query);
    if (!address)
        return ApiError::local(ApiCode::unexpected, ApiError::badUrlMarker());
    if (!allowedBase(*address))
        return ApiError::local(ApiCode::unexpected, ApiError::insecureUrlMarker());
    // Only the endpoint's own values need this test; the common headers pass their own checks in
    // addCommonHeaders().
    for (const auto& header : endpoint.headers) {
        if (!safeHeaderValue(header.second))
            return ApiError::local(ApiCode::unexpected, ApiError::badHeaderMarker());
    }

    // The endpoint's timeout wins over the configured one when it has one.
    HttpRequest request{*address, endpoint.method, {{"x-admin-key", key->toLatin1()}}, endpoint.body,
                        endpoint.timeout.value_or(m_config.timeout), endpoint.maxReply};
    addCommonHeaders(request);
    request.headers.append(endpoint.headers);
    // Only a request with a body states a content type.
    if (endpoint.body)
        request.headers.append({"content-type", endpoint.contentType});
    return request;
}

// The returned function holds copies of what it needs and neither the endpoint nor this object, so
// it can run later and on the network thread.
std::function<void(WebTransport::Exchange)> WebTransport::replying(const Endpoint& endpoint, const QUrl& to,
                                                                   std::function<void(Reply)> done)
{
    return [done = std::move(done), accept = endpoint.accept, expectedHost = to.host()](const Exchange& x) {
        ApiResult<QJsonObject> result = ApiClassifier::classify(x.status, x.body, x.error, x.finalHost, expectedHost);
        // The endpoint's accept test sees only replies already classified as good. One it rejects
        // becomes an unexpected error that keeps the HTTP status and an excerpt of the body.
        if (result.ok() && accept && !accept(result.value()))
            result = ApiError::local(ApiCode::unexpected, ApiClassifier::rawExcerpt(x.body), x.status);
        done(Reply{std::move(result), x.status});
    };
}

void WebTransport::exchange(HttpRequest request, std::function<void(Exchange)> done)
{
    m_http->send(std::move(request), std::move(done));
}
