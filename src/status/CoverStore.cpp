/*
 * Serves cover pictures from memory and starts a download on a miss. image() returns a null
 * picture at once and hands the address to m_fetch; the reply is decoded in the background and
 * ends in store(), which keeps the picture or notes the failure time.
 */
#include "status/CoverStore.h"

#include "core/Background.h"

#include <QPointer>

CoverStore::CoverStore(Fetch fetch, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_now(std::move(now))
{
}

QImage CoverStore::image(const QUrl& url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const auto it = m_images.constFind(key); it != m_images.cend())
        return it.value();
    if (m_inflight.contains(key))
        return {};
    if (const auto it = m_failedAt.constFind(key); it != m_failedAt.cend() && it.value().msecsTo(m_now()) < retrySecs * 1000)
        return {};
    const QString scheme = url.scheme();
    if (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")) {
        // Other schemes are never fetched; noting them as failures makes them wait out retrySecs
        // as well.
        m_failedAt.insert(key, m_now());
        return {};
    }
    m_inflight.insert(key);
    const QPointer<CoverStore> self(this);
    m_fetch(url, [self, key](const CoverReply& reply) {
        if (!self)
            return;
        // Decoding happens off the main thread; the download counts as
        // running until its picture is stored.
        inBackground(
            self, [data = reply.status == 200 ? reply.body : QByteArray()] { return QImage::fromData(data); },
            [self, key](QImage picture) { self->store(key, picture); });
    });
    return {};
}

void CoverStore::store(const QString& key, const QImage& picture)
{
    // Released for failures too, or the address could never be requested again. A reply other than
    // 200 arrives here as a null picture.
    m_inflight.remove(key);
    if (picture.isNull()) {
        m_failedAt.insert(key, m_now());
        return;
    }
    if (m_images.size() > limit)
        m_images.clear();
    m_images.insert(key, picture);
    emit changed();
}
