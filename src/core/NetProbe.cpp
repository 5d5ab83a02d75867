#include "core/NetProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace NetProbe {

void head(const QString& url, int timeoutMs, std::function<void(std::optional<int> ms)> done)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(u);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QElapsedTimer clock;
    clock.start();
    // One access manager per probe, gone with its answer: a probe every half
    // minute costs nothing, and no connection outlives the probe that made it.
    auto* nam = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = nam->head(request);
    QObject::connect(reply, &QNetworkReply::finished, nam, [nam, reply, clock, done = std::move(done)] {
        nam->deleteLater();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            done(static_cast<int>(clock.elapsed()));
        else
            done(std::nullopt);
    });
}

} // namespace NetProbe
