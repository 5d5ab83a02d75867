#include "web/WebTransport.h"

#include "web/ApiClassifier.h"
#include "web/InviteCode.h"

#include "core/AsciiText.h"
#include "core/DeviceIdentity.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int milliseconds(double seconds)
{
    if (!std::isfinite(seconds))
        return std::numeric_limits<int>::max();
    return int(std::clamp(seconds * 1000.0, 1.0, double(std::numeric_limits<int>::max())));
}

// No header value may carry a line break or another control character.
bool safeHeaderValue(const QByteArray& value)
{
    return std::none_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// A failure of the connection itself (refused, closed, timed out, TLS,
// proxy): whatever part of a reply came before it does not count.
bool connectionFailure(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

WebTransport::WebTransport(WebAPIConfig config, KeyProvider key, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_key(std::move(key))
    , m_nam(new QNetworkAccessManager(this))
{
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

WebTransport::~WebTransport()
{
    // Replies aborted by the manager's destruction must not call back into a
    // half-destroyed client: their futures end cancelled.
    for (QNetworkReply* reply : m_nam->findChildren<QNetworkReply*>())
        reply->disconnect();
    delete m_nam;
}

QFuture<std::optional<QString>> WebTransport::currentKey()
{
    // The provider is asked on the transport's own thread (the key store
    // lives on the main thread).
    return onOwnThread<std::optional<QString>>([this](auto resolve) {
        m_key()
            .onCanceled(this, [] { return std::optional<QString>(); })
            .then(this, [resolve](const std::optional<QString>& key) { resolve(key); });
    });
}

bool WebTransport::ok(const QString& version)
{
    return version.size() >= 1 && version.size() <= 20 && AsciiText::onlyLettersDigitsAnd(version, u".-");
}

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

QString WebTransport::trimmedBase(const QUrl& base)
{
    QString text = base.toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

std::optional<QUrl> WebTransport::url(const QString& path, const std::optional<QString>& query) const
{
    QString text = trimmedBase(m_config.base) + QStringLiteral("/api/admin/") + path;
    if (query)
        text += QLatin1Char('?') + *query;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void WebTransport::addCommonHeaders(QNetworkRequest& request) const
{
    request.setRawHeader("cache-control", "no-store");
    request.setRawHeader("accept", "application/json");
    const QString app = m_config.version.build.isEmpty() ? QStringLiteral("0.0.0") : m_config.version.build;
    if (ok(app))
        request.setRawHeader("x-vorbel-app", app.toLatin1());
    if (const auto plugin = m_config.pluginVersion(); plugin && ok(*plugin))
        request.setRawHeader("x-vorbel-plugin", plugin->toLatin1());
    const QString& device = m_config.device.id;
    if (!DeviceIdentity::valid(device))
        return;
    request.setRawHeader("x-vorbel-device", device.toLatin1());
    if (const auto prev = m_config.devicePrev(); prev && *prev != device && DeviceIdentity::valid(*prev))
        request.setRawHeader("x-vorbel-device-prev", prev->toLatin1());
}

QNetworkRequest WebTransport::plainRequest(const QUrl& url, double timeout) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(milliseconds(timeout));
    request.setSslConfiguration(m_config.sessionConfig);
    return request;
}

void WebTransport::send(const Endpoint& endpoint, const std::function<void(Reply)>& done)
{
    currentKey().then(this, [this, endpoint, done](const std::optional<QString>& key) {
        sendWithKey(endpoint, key, done);
    });
}

void WebTransport::sendWithKey(const Endpoint& endpoint, const std::optional<QString>& key,
                               const std::function<void(Reply)>& done)
{
    auto refuse = [&done](ApiCode code, const QString& marker) { done(Reply{ApiError::local(code, marker), 0}); };
    // Only a well-formed studio key ever reaches a header.
    if (!key || !InviteCode::isKey(*key))
        return refuse(ApiCode::unauthorized, ApiError::noKeyMarker());
    const std::optional<QUrl> address = url(endpoint.path, endpoint.query);
    if (!address)
        return refuse(ApiCode::unexpected, ApiError::badUrlMarker());
    if (!allowedBase(*address))
        return refuse(ApiCode::unexpected, ApiError::insecureUrlMarker());
    for (const auto& header : endpoint.headers) {
        if (!safeHeaderValue(header.second))
            return refuse(ApiCode::unexpected, ApiError::badHeaderMarker());
    }

    QNetworkRequest request = plainRequest(*address, endpoint.timeout.value_or(m_config.timeout));
    request.setRawHeader("x-admin-key", key->toLatin1());
    addCommonHeaders(request);
    for (const auto& [name, value] : endpoint.headers)
        request.setRawHeader(name, value);
    if (endpoint.body)
        request.setRawHeader("content-type", endpoint.contentType);

    const QString expectedHost = m_config.base.host();
    auto accept = endpoint.accept;
    exchange(request, endpoint.method, endpoint.body, [done, accept, expectedHost](const Exchange& x) {
        ApiResult<QJsonObject> result = ApiClassifier::classify(x.status, x.body, x.error, x.finalHost, expectedHost);
        if (result.ok() && accept && !accept(result.value()))
            result = ApiError::local(ApiCode::unexpected, ApiClassifier::rawExcerpt(x.body), x.status);
        done(Reply{std::move(result), x.status});
    });
}

void WebTransport::exchange(const QNetworkRequest& request, const QByteArray& method,
                            const std::optional<QByteArray>& payload, const std::function<void(Exchange)>& done)
{
    QNetworkReply* reply = payload ? m_nam->sendCustomRequest(request, method, *payload)
                                   : m_nam->sendCustomRequest(request, method);
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        reply->deleteLater();
        Exchange x;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt reports HTTP error statuses as errors too; those are replies.
        if (connectionFailure(reply->error()) || (!status.isValid() && reply->error() != QNetworkReply::NoError)) {
            x.error = reply->error();
            done(x);
            return;
        }
        x.status = status.toInt();
        x.body = reply->readAll();
        if (reply->url().isValid())
            x.finalHost = reply->url().host();
        done(x);
    });
}
