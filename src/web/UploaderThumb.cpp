// The thumbnail of one photo: reused from beside the photo or made anew,
// sent with its digest, and recorded in the ledger's thumbnail column.
#include "web/UploaderWorker.h"

#include "web/UploaderFiles.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

constexpr int kFirstQuality = 70;
constexpr int kSmallerQuality = 50;
constexpr int kTries = 3;

// A thumbnail beside the photo that is small enough and not older than the photo.
bool reusable(const QFileInfo& thumb, double photoMtime)
{
    if (!thumb.exists() || thumb.size() < 1 || thumb.size() > UploaderWorker::thumbMaxBytes)
        return false;
    const QDateTime modified = thumb.lastModified();
    // One second of slack for coarse file times: for a photo of 100.0 s a thumbnail of 99.2 s is
    // reused, one of 98.9 s is not.
    return modified.isValid() && double(modified.toMSecsSinceEpoch()) / 1000.0 >= photoMtime - 1.0;
}

} // namespace

QCoro::Task<UploadOutcome> UploaderWorker::putThumb(Item item, bool retryFull)
{
    // The random part gives each call its own file. The resend in thumbSteps calls putThumb again
    // while the outer call still has its cache file, and neither may overwrite or delete the
    // other's.
    const QString cache = m_dir + QStringLiteral("/thumbcache/") + item.code + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(8) + QLatin1Char('-') + item.file.name;
    QCoro::Task<UploadOutcome> steps = thumbSteps(item, retryFull, cache);
    const UploadOutcome outcome = co_await steps;
    // thumbSteps returns from many places, so the file is removed here, once for all of them. When
    // a thumbnail was reused there may be no file, and the failed removal is ignored.
    QFile::remove(cache);
    co_return outcome;
}

QCoro::Task<bool> UploaderWorker::makeThumb(Item item, QString cache, int quality)
{
    const std::shared_ptr<const ThumbMaker> maker = m_config.thumbMaker;
    const QString src = item.file.path;
    // Runs on a pool thread with its own copies and a share in the maker, so it reads no member of
    // the worker. An empty output file counts as a failure even when the maker reports success.
    QFuture<bool> f = QtConcurrent::run(&m_pool, [maker, src, cache, quality] {
        return maker->make(src, cache, thumbEdge, quality) && QFileInfo(cache).size() > 0;
    });
    QCoro::Task<std::optional<bool>> making = value(f);
    const std::optional<bool> made = co_await making;
    co_return made.value_or(false);
}

// Counts failures per version of a photo: the modification time is part of the key, so a photo
// exported again starts from zero. The first and second failures return failed and leave the
// ledger alone; the third clears the count, marks the thumbnail "skip" and returns skipped.
UploadOutcome UploaderWorker::countedThumbFailure(const Item& item)
{
    const QString key = item.code + QLatin1Char('\t') + item.file.name + QLatin1Char('\t') + item.file.mtimeKey();
    const int n = m_thumbFails.value(key) + 1;
    if (n < kTries) {
        m_thumbFails.insert(key, n);
        return UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
    }
    m_thumbFails.remove(key);
    logOnce(QStringLiteral("thumb\t") + key,
            QStringLiteral("⚠ ทำรูปย่อของ ") + item.file.name + QStringLiteral(" ไม่ได้ 3 ครั้ง — ข้ามรูปย่อ"));
    markThumb(item, QStringLiteral("skip"));
    return UploadOutcome::skipped(ApiCode::bad_request);
}

// Gets the bytes first, then sends them in a loop that goes round again only after a correctable
// refusal. One flag each limits the resend for the digest, for the length and with a smaller
// thumbnail, so there are at most four rounds, each with the retries of withRetry inside.
QCoro::Task<UploadOutcome> UploaderWorker::thumbSteps(Item item, bool retryFull, QString cache)
{
    const QString existing = QFileInfo(item.file.path).path() + QStringLiteral("/thumbs/") + item.file.name;
    QByteArray data;
    // Says whether a refusal for size can still be answered with the smaller quality. It stays
    // true for a reused thumbnail, because the smaller one is made from the photo itself.
    bool mayShrink = true;
    if (reusable(QFileInfo(existing), item.file.mtime)) {
        QCoro::Task<std::optional<QByteArray>> reading = readBytes(existing);
        const std::optional<QByteArray> read = co_await reading;
        // A reusable thumbnail that cannot be read counts as a failure; this call does not fall
        // back to making one.
        if (!read || read->isEmpty())
            co_return countedThumbFailure(item);
        data = *read;
    } else {
        QCoro::Task<bool> making = makeThumb(item, cache, kFirstQuality);
        const bool made = co_await making;
        if (!made)
            co_return countedThumbFailure(item);
        const QFileInfo first(cache);
        // Too large at quality 70 means one more try at 50, written over the same cache file. The
        // size is not compared again after that, and the back end decides.
        if (first.exists() && first.size() > thumbMaxBytes) {
            QCoro::Task<bool> remaking = makeThumb(item, cache, kSmallerQuality);
            const bool remade = co_await remaking;
            if (!remade)
                co_return countedThumbFailure(item);
            mayShrink = false;
        }
        QCoro::Task<std::optional<QByteArray>> reading = readBytes(cache);
        const std::optional<QByteArray> read = co_await reading;
        if (!read || read->isEmpty())
            co_return countedThumbFailure(item);
        data = *read;
    }

    WebAPI* api = &m_api;
    bool shrunkForServer = false;
    bool lengthResent = false;
    bool digestResent = false;
    for (;;) {
        // Computed in every round, because the bytes change when a smaller thumbnail replaces the
        // first.
        const QString md5 = WebUploader::md5(data);
        QCoro::Task<ApiResult<qint64>> sending = withRetry<qint64>(
            [api, item, data, md5] { return api->upload(item.code, item.file.name, data, md5, item.file.mtime, true); },
            nullptr);
        const ApiResult<qint64> r = co_await sending;
        if (r.ok()) {
            markThumb(item, UploaderFiles::iso(now()));
            syncLog(item.folder + QStringLiteral("/thumbs/") + item.file.name);
            noteSuccess();
            co_return UploadOutcome::uploaded(r.value());
        }
        const ApiError e = r.error();
        // The back end lacks the full photo although the ledger led here. The row is reset before
        // the resend, so the old time sent does not outlive a failed one. The inner putThumb gets
        // retryFull false, so a second no_full goes to handleItemError instead of recursing.
        if (e.code == ApiCode::no_full && retryFull) {
            m_lists.setRow(item.code, item.file.name, LedgerRow{item.file.size, item.file.mtimeKey(), QStringLiteral("-"),
                                                                QStringLiteral("-"), QStringLiteral("-")});
            m_reconcileWanted.insert(item.code);
            QCoro::Task<UploadOutcome> resending = putFull(item);
            const UploadOutcome full = co_await resending;
            if (full.kind != UploadOutcome::Kind::uploaded)
                co_return full;
            QCoro::Task<UploadOutcome> retrying = putThumb(item, false);
            const UploadOutcome again = co_await retrying;
            co_return again;
        }
        if (e.code == ApiCode::bad_md5 && !digestResent) {
            digestResent = true;
            continue;
        }
        if (e.code == ApiCode::length_required && !lengthResent) {
            lengthResent = true;
            continue;
        }
        // A size refusal is answered once with quality 50. If that one is refused too, or none
        // could be made, the thumbnail is marked "skip" and the photo is left without one.
        if (e.code == ApiCode::too_large) {
            if (!shrunkForServer && mayShrink) {
                QCoro::Task<bool> remaking = makeThumb(item, cache, kSmallerQuality);
                const bool remade = co_await remaking;
                std::optional<QByteArray> smaller;
                if (remade) {
                    QCoro::Task<std::optional<QByteArray>> reading = readBytes(cache);
                    smaller = co_await reading;
                }
                if (smaller && !smaller->isEmpty()) {
                    data = *smaller;
                    mayShrink = false;
                    shrunkForServer = true;
                    continue;
                }
            }
            markThumb(item, QStringLiteral("skip"));
            // The log line appears only when no smaller thumbnail was sent after the refusal.
            if (!shrunkForServer)
                logOnce(QStringLiteral("tlt\t") + item.code + QLatin1Char('\t') + item.file.name,
                        QStringLiteral("⚠ รูปย่อของ ") + item.file.name + QStringLiteral(" ใหญ่เกิน — ข้ามรูปย่อ"));
            co_return UploadOutcome::skipped(ApiCode::too_large);
        }
        co_return handleItemError(e, item, nullptr);
    }
}

void UploaderWorker::markThumb(const Item& item, const QString& thumbAt)
{
    const std::optional<LedgerRow> old = m_lists.row(item.code, item.file.name);
    // setRow takes the whole row, so the full photo's time has to be carried over. It is kept only
    // if the row is for this same version and the full photo is done; otherwise the current time
    // is entered for it.
    const QString fullAt = old && old->same(item.file) && old->fullDone() ? old->fullAt : UploaderFiles::iso(now());
    const QString md5 = old ? old->md5 : QStringLiteral("-");
    m_lists.setRow(item.code, item.file.name, LedgerRow{item.file.size, item.file.mtimeKey(), md5, fullAt, thumbAt});
}
