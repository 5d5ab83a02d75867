#include "core/NetProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace NetProbe {

namespace {

QNetworkAccessManager& manager()
{
    static QNetworkAccessManager* nam = new QNetworkAccessManager(QCoreApplication::instance());
    return *nam;
}

} // namespace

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
    QNetworkReply* reply = manager().head(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, clock, done = std::move(done)] {
        reply->deleteLater();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            done(static_cast<int>(clock.elapsed()));
        else
            done(std::nullopt);
    });
}

} // namespace NetProbe
