#pragma once

#include "core/AppPaths.h"
#include "web/UploaderWorker.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include "FakeStudio.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// A thumbnail maker whose encodings are a few JPEG-looking bytes of a size
// set per quality (to exercise the size rules), or whose decoding fails.
// Thread-safe.
class FakeThumbMaker : public ThumbMaker {
public:
    mutable std::atomic<int> calls{0};    // decodes
    mutable std::atomic<int> failures{0}; // the next decodes that fail
    std::atomic<qint64> bytesAt70{2000};
    std::atomic<qint64> bytesAt50{1000};

    QImage decode(const QString&, int maxEdge) const override
    {
        ++calls;
        if (maxEdge != 480)
            return {};
        if (failures.load() > 0) {
            --failures;
            return {};
        }
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }

    QByteArray encode(const QImage&, int quality) const override
    {
        QByteArray data(quality >= 70 ? bytesAt70.load() : bytesAt50.load(), char(quality));
        data.replace(0, 3, QByteArray("\xFF\xD8\xFF", 3));
        return data;
    }
};

// An uploader over a fake studio, a temporary home and a clock the test
// moves; pauses between attempts are recorded and move the clock at once.
class UploaderFixture : public ::testing::Test {
protected:
    testsupport::TempHome home;
    FakeStudio studio;
    std::optional<QString> key = studio.studioKey;
    std::atomic<qint64> nowMs{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC).toMSecsSinceEpoch()};
    std::atomic<qint64> uptimeMs{1000000};
    std::shared_ptr<FakeThumbMaker> thumbs = std::make_shared<FakeThumbMaker>();
    std::unique_ptr<WebAPI> api;

    UploaderFixture()
    {
        api = makeApi(apiConfig());
        QDir().mkpath(root());
    }

    WebAPIConfig apiConfig() const
    {
        WebAPIConfig c;
        c.base = studio.base();
        c.version = VersionInfo(QStringLiteral("1.4.2"), QStringLiteral("1.4.2.1530"));
        c.device = DeviceIdentity{QStringLiteral("mac2-0123456789abcdef"), QStringLiteral("Test Mac"), std::nullopt};
        c.captiveProbe = studio.captiveProbeUrl();
        return c;
    }

    // Photos go with the key at hand, as in the application once the key
    // is read; a test changes `key` only between passes.
    std::unique_ptr<WebAPI> makeApi(const WebAPIConfig& c)
    {
        return std::make_unique<WebAPI>(
            c, [this] { return QtFuture::makeReadyFuture(key); }, [this](const QUrl&) { return key; });
    }

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs.load(), Qt::UTC); }
    void advance(double seconds) { nowMs += qint64(seconds * 1000); }

    QList<double> waits() const
    {
        QMutexLocker lock(&m_waitsLock);
        return m_waits;
    }

    QString root() const { return home.paths().vorbelOut(); }
    QString stateDir() const { return home.paths().webState(); }

    UploaderConfig config()
    {
        UploaderConfig c(home.paths(), [this] { return now(); }, now().addDays(-1));
        c.thumbMaker = thumbs;
        c.wait = [this](double seconds) {
            {
                QMutexLocker lock(&m_waitsLock);
                m_waits.append(seconds);
            }
            advance(seconds);
            return QtFuture::makeReadyFuture();
        };
        c.uptime = [this] { return double(uptimeMs.load()) / 1000.0; };
        return c;
    }

    // An executor on the test's thread.
    std::unique_ptr<UploaderWorker> worker(const UploaderConfig& c) { return std::make_unique<UploaderWorker>(*api, c); }
    std::unique_ptr<UploaderWorker> worker() { return worker(config()); }

    template <typename T>
    T run(UploaderWorker& w, QCoro::Task<T> task)
    {
        return testsupport::await(w.launch(std::move(task)));
    }

    PassRequest request(int transfers = 1, bool full = false) const
    {
        PassRequest r;
        r.roots = QStringList{root()};
        r.minAge = 2;
        r.transfers = transfers;
        r.full = full;
        return r;
    }

    // Seeds a job folder whose event the web and the uploader already know.
    QString knownJob(UploaderWorker& w, const QString& folder)
    {
        const QString code = studio.addEvent(folder).code;
        w.loadState();
        w.lists().setJob(folder, code);
        return code;
    }

    // A pass of `w` outside its run, for tests that drive its steps themselves.
    std::shared_ptr<UploadPass> passOf(UploaderWorker& w, PassRequest r) const
    {
        return std::make_shared<UploadPass>(std::move(r), now(), w.limits(), w.journal());
    }
    std::shared_ptr<UploadPass> passOf(UploaderWorker& w) const { return passOf(w, request()); }

    PassResult pass(UploaderWorker& w, PassRequest r) { return testsupport::await(w.pass(std::move(r))); }
    PassResult pass(UploaderWorker& w) { return pass(w, request()); }

    // JPEG-looking bytes of a size, distinct by `seed`: the start of a JPEG
    // and, from 5 bytes on, its end-of-image marker.
    static QByteArray jpeg(int size = 1000, char seed = 'x')
    {
        QByteArray data(size, seed);
        data.replace(0, 3, QByteArray("\xFF\xD8\xFF", 3));
        if (size >= 5)
            data.replace(size - 2, 2, QByteArray("\xFF\xD9", 2));
        return data;
    }

    // Writes a photo into a job folder of the output root, modified an hour ago
    // (or at `mtime`); returns its path.
    QString photo(const QString& folder, const QString& name, const QByteArray& data = jpeg(),
                  std::optional<QDateTime> mtime = std::nullopt)
    {
        const QString path = root() + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        f.close();
        setMtime(path, mtime.value_or(now().addSecs(-3600)));
        return path;
    }

    static void setMtime(const QString& path, const QDateTime& t)
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            f.setFileTime(t, QFileDevice::FileModificationTime);
    }

    QStringList lines(const QString& relative) const
    {
        QFile f(stateDir() + QLatin1Char('/') + relative);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QList<FakeHttpRequest> uploads() const { return studio.received(QStringLiteral("PUT"), QStringLiteral("events/*/upload/**")); }

private:
    mutable QMutex m_waitsLock;
    QList<double> m_waits;
};
