#include "web/NetProbe.h"

#include "web/HttpClient.h"

#include <QElapsedTimer>
#include <QUrl>

NetProbe::NetProbe(QObject* parent)
    : QObject(parent)
{
}

void NetProbe::head(const QString& url, int timeoutMs, std::function<void(std::optional<int> ms)> done)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    HttpRequest request;
    request.url = u;
    request.method = "HEAD";
    // The lookup, the connection and the answer together.
    request.timeout = timeoutMs / 1000.0;
    request.total = request.timeout;
    QElapsedTimer clock;
    clock.start();
    // One client per probe, gone with its answer: a probe a minute costs
    // nothing, and no connection outlives the probe that made it.
    auto* http = new HttpClient({}, this);
    http->send(std::move(request), [http, clock, done = std::move(done)](const HttpExchange& x) {
        http->deleteLater();
        done(x.status > 0 ? std::optional(static_cast<int>(clock.elapsed())) : std::nullopt);
    });
}
