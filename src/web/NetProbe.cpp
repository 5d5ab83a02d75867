#include "web/NetProbe.h"

#include "web/HttpClient.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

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
    request.timeout = timeoutMs / 1000.0;
    QElapsedTimer clock;
    clock.start();
    // One client per probe, gone with its answer: a probe a minute costs
    // nothing, and no connection outlives the probe that made it. The
    // probe's bound holds the lookup, the connection and the answer
    // together: at the bound the client goes, and its request with it.
    auto* http = new HttpClient({}, this);
    auto answer = std::make_shared<std::function<void(std::optional<int>)>>(
        [http, done = std::move(done)](std::optional<int> ms) {
            http->deleteLater();
            done(ms);
        });
    auto* bound = new QTimer(http);
    bound->setSingleShot(true);
    connect(bound, &QTimer::timeout, http, [answer] {
        if (*answer)
            std::exchange(*answer, nullptr)(std::nullopt);
    });
    bound->start(timeoutMs);
    http->send(std::move(request), [answer, clock](const HttpExchange& x) {
        if (*answer)
            std::exchange(*answer, nullptr)(x.status > 0 ? std::optional(static_cast<int>(clock.elapsed())) : std::nullopt);
    });
}
