/*
 * Answers from a bounded cache and starts a background load for a picture it lacks. image() notes
 * the start in m_tried, and put() stores the result, clears the note and emits changed() so that
 * pages can ask again. A failed load keeps its note, which delays the next try.
 */
#include "status/ThumbStore.h"

#include "core/Background.h"
#include "status/ThumbPaths.h"

ThumbStore::ThumbStore(std::function<QDateTime()> now, Load load, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_load(load ? std::move(load) : Load(&ThumbPaths::load))
{
}

QString ThumbStore::key(const Upload& upload, const QStringList& sources)
{
    return sources.join(u'|') + QStringLiteral("::") + upload.folder + u'/' + upload.name;
}

QImage ThumbStore::image(const Upload& upload, const QStringList& sources)
{
    const QString k = key(upload, sources);
    if (const QImage* held = m_images.object(k))
        return *held;
    const QDateTime now = m_now();
    // After exactly 30 seconds the answer is still null; a new load starts from 30,001 ms on.
    if (const auto it = m_tried.constFind(k); it != m_tried.cend() && it.value().msecsTo(now) <= retrySecs * 1000)
        return {};
    m_tried.insert(k, now);
    // The loader and the paths are copied into the job, so the worker touches no member of the
    // store.
    inBackground(
        this, [load = m_load, paths = ThumbPaths::candidates(upload, sources)] { return load(paths, maxPixel); },
        [this, k](QImage image) {
            if (!image.isNull())
                put(k, image);
        });
    return {};
}

void ThumbStore::put(const QString& key, const QImage& image)
{
    // A picture dropped from the cache later loads again at once.
    m_images.insert(key, new QImage(image));
    m_tried.remove(key);
    emit changed();
}
