#pragma once

// What the uploader benchmarks share: waits that run an event loop, photos
// written with a modification time, and the fake studio on a thread of its own.
#include "web/WebAPI.h"
#include "web/WebAPIConfig.h"

#include "FakeStudio.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThread>

#include <algorithm>
#include <memory>

// Runs an event loop until the future is finished.
template <typename T>
T await(const QFuture<T>& f)
{
    if (!f.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(f);
        if (!f.isFinished())
            loop.exec();
    }
    return f.result();
}

inline double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.isEmpty() ? 0 : ms[ms.size() / 2];
}

inline void writePhoto(const QString& path, const QByteArray& data, const QDateTime& mtime)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    f.open(QIODevice::ReadOnly);
    f.setFileTime(mtime, QFileDevice::FileModificationTime);
}

// The fake studio, made and used on a thread of its own.
struct Studio {
    QThread thread;
    QObject anchor;
    FakeStudio* studio = nullptr;

    explicit Studio(FakeStudio::Options options = {})
    {
        anchor.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&anchor, [this, options] { studio = new FakeStudio(options); }, Qt::BlockingQueuedConnection);
    }
    ~Studio()
    {
        QMetaObject::invokeMethod(studio, [this] { delete studio; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    void clear()
    {
        QMetaObject::invokeMethod(studio, [this] {
            studio->events.clear();
            studio->requests.clear();
        }, Qt::BlockingQueuedConnection);
    }
};

inline WebAPIConfig apiConfig(const QUrl& studio)
{
    WebAPIConfig c;
    c.base = studio;
    c.device = DeviceIdentity{QStringLiteral("bench-0123456789"), QStringLiteral("Bench"), std::nullopt};
    c.captiveProbe.reset();
    return c;
}

// The web client as the application has it once the key is read: the key is
// at hand for every request.
inline std::unique_ptr<WebAPI> benchApi(const QUrl& studio, const QString& key)
{
    return std::make_unique<WebAPI>(
        apiConfig(studio), [key] { return QtFuture::makeReadyFuture(std::optional<QString>(key)); },
        [key](const QUrl&) { return std::optional<QString>(key); });
}
