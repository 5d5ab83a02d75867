// One photo of a pass: its full photo (read, checked, sent with its digest and
// recorded) and the per-photo reactions to the back end's refusals.
#include "web/UploaderWorker.h"

#include "web/UploaderFiles.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QFile>

#include <cmath>

namespace {

// The length is tested first, so empty or one-byte files never reach the indexing. The casts
// matter where char is signed: there the byte 0xFF would compare as -1.
bool looksLikeJpeg(const QByteArray& data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

// Gives nothing only when the file cannot be opened. A read that breaks off yields fewer bytes,
// which readFile notices by the size.
std::optional<QByteArray> wholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

// Sends the full photo first and the thumbnail only if that went up, so a refused photo gets no
// thumbnail in this pass.
QCoro::Task<void> UploaderWorker::pair(Item item)
{
    // Tested again for each photo, since an earlier one may have stopped the pass or ruled out its
    // event.
    if (m_stopState || m_skipJobs.contains(item.code))
        co_return;
    if (item.needFull) {
        // The byte quota holds back full photos, and with them their thumbnails. Photos that lack
        // only the thumbnail still go on.
        if (running(m_quotaBytesUntil, now()))
            co_return;
        QCoro::Task<UploadOutcome> sending = putFull(item);
        const UploadOutcome full = co_await sending;
        if (full.kind != UploadOutcome::Kind::uploaded)
            co_return;
    }
    if (item.needThumb && !m_stopState) {
        QCoro::Task<UploadOutcome> thumb = putThumb(item, true);
        co_await thumb;
    }
}

// Reads on the pool so the uploader's thread is not held up. A read without a result and a file
// that would not open both come back as nothing.
QCoro::Task<std::optional<QByteArray>> UploaderWorker::readBytes(QString path)
{
    QFuture<std::optional<QByteArray>> f = QtConcurrent::run(&m_pool, [path] { return wholeFile(path); });
    QCoro::Task<std::optional<std::optional<QByteArray>>> reading = value(f);
    const std::optional<std::optional<QByteArray>> data = co_await reading;
    co_return data.value_or(std::nullopt);
}

// Reads the file and computes the digest from those same bytes, on the pool. The job holds its own
// copy of the file record, so it does not depend on the caller's.
QCoro::Task<std::optional<UploaderWorker::FileBytes>> UploaderWorker::readFile(LocalFile file)
{
    QFuture<std::optional<FileBytes>> f = QtConcurrent::run(&m_pool, [file]() -> std::optional<FileBytes> {
        std::optional<QByteArray> data = wholeFile(file.path);
        // A size other than the scan's means the file changed since or was not read whole. Sending
        // it would put a size in the ledger that does not describe the bytes sent.
        if (!data || data->size() != file.size)
            return std::nullopt;
        QString md5 = WebUploader::md5(*data);
        return FileBytes{std::move(*data), std::move(md5)};
    });
    QCoro::Task<std::optional<std::optional<FileBytes>>> reading = value(f);
    const std::optional<std::optional<FileBytes>> read = co_await reading;
    co_return read.value_or(std::nullopt);
}

// Takes one photo from disk to ledger. Failures before sending are settled here; the web's
// refusals get at most one repeat for each of two codes and then go to handleItemError.
QCoro::Task<UploadOutcome> UploaderWorker::putFull(Item item)
{
    const LocalFile& file = item.file;
    // The modification time is part of the key, so a newly exported file under the same path
    // starts its count of failed reads afresh.
    const QString key = file.path + QLatin1Char('\t') + file.mtimeKey();
    QCoro::Task<std::optional<FileBytes>> reading = readFile(file);
    std::optional<FileBytes> bytes = co_await reading;
    if (!bytes) {
        const int n = m_readFails.value(key) + 1;
        m_readFails.insert(key, n);
        logOnce(QStringLiteral("read\t") + key, QStringLiteral("⚠ อ่านไฟล์ ") + file.name
                    + QStringLiteral(" ไม่ได้ (ยังเขียนไม่เสร็จ?) — ลองใหม่รอบหน้า"));
        // The first and second failed reads leave no skip record, so a later pass can try again.
        // The third falls through and records one for this version of the file.
        if (n < 3)
            co_return UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
        m_readFails.remove(key);
        m_lists.setSkip(item.code, file, ApiCode::bad_request, m_tooLargeMB);
        logOnce(QStringLiteral("readskip\t") + key, QStringLiteral("⚠ อ่านไฟล์ ") + file.name
                    + QStringLiteral(" ไม่ได้ 3 ครั้ง — ข้ามไฟล์นี้ (export ใหม่ถ้าต้องการส่ง)"));
        co_return UploadOutcome::skipped(ApiCode::bad_request);
    }
    // A good read wipes the count: only failures in a row add up to three.
    m_readFails.remove(key);
    if (!looksLikeJpeg(bytes->data)) {
        m_lists.setSkip(item.code, file, ApiCode::not_jpeg, m_tooLargeMB);
        logOnce(QStringLiteral("nj\t") + item.code + QLatin1Char('\t') + file.name,
                QStringLiteral("⚠ ") + file.name + QStringLiteral(": ไฟล์ไม่ใช่ JPEG"));
        co_return UploadOutcome::skipped(ApiCode::not_jpeg);
    }

    WebAPI* api = &m_api;
    bool digestResent = false;
    bool lengthResent = false;
    // At most three rounds: the first, one after bad_md5 and one after length_required. Retries
    // inside withRetry are separate from these.
    for (;;) {
        const QByteArray data = bytes->data;
        const QString md5 = bytes->md5;
        QCoro::Task<ApiResult<qint64>> sending = withRetry<qint64>(
            [api, item, data, md5] { return api->upload(item.code, item.file.name, data, md5, item.file.mtime, false); },
            nullptr);
        const ApiResult<qint64> r = co_await sending;
        if (r.ok()) {
            const QDateTime t = now();
            // Size and time come from the scan, so row.same() holds for this file from now on. The
            // "-" marks the thumbnail as still to be sent.
            m_lists.setRow(item.code, file.name, LedgerRow{file.size, file.mtimeKey(), md5, UploaderFiles::iso(t), QStringLiteral("-")});
            syncLog(item.folder + QLatin1Char('/') + file.name);
            noteSuccess();
            ++m_passUploaded;
            ++m_snap.uploadedSession;
            const QDateTime end = now();
            // Records the seconds from the photo's modification to its arrival: with mtime 1000.0
            // and an end at 1012.5, that is 12.5.
            m_usage.noteUpload(double(end.toMSecsSinceEpoch()) / 1000.0 - file.mtime, end);
            publish();
            co_return UploadOutcome::uploaded(r.value());
        }
        const ApiError& e = r.error();
        // The digest did not fit what arrived, so the file is read from disk once more and both
        // bytes and digest are replaced. A second bad_md5 is treated as an ordinary refusal.
        if (e.code == ApiCode::bad_md5 && !digestResent) {
            digestResent = true;
            QCoro::Task<std::optional<FileBytes>> rereading = readFile(file);
            const std::optional<FileBytes> again = co_await rereading;
            if (!again)
                co_return UploadOutcome::failed(e);
            bytes = again;
            continue;
        }
        // Sends the same bytes once more; nothing is read again.
        if (e.code == ApiCode::length_required && !lengthResent) {
            lengthResent = true;
            continue;
        }
        co_return handleItemError(e, item, nullptr);
    }
}

// Sorts a refusal by its reach: this photo, its event for the rest of the pass, full photos for a
// while, or the whole pass by way of handlePassError. Skip and removed records outlast the pass,
// while m_skipJobs is emptied when the next one begins.
UploadOutcome UploaderWorker::handleItemError(const ApiError& error, const Item& item, const CancelFlag* cancel)
{
    const QString& code = item.code;
    const QString& name = item.file.name;
    const QString tab = QStringLiteral("\t");
    switch (error.code) {
    case ApiCode::studio_closing:
        m_skipJobs.insert(code);
        noteError(error);
        return UploadOutcome::failed(error);
    // The event is forgotten as well as skipped, and the deleted-folder list is asked for, which
    // run() reads once sending is over.
    case ApiCode::not_found:
        m_skipJobs.insert(code);
        forgetJob(item.folder);
        m_trashWanted = true;
        logOnce(QStringLiteral("nf") + tab + code, QStringLiteral("⚠ งาน ") + item.folder
                    + QStringLiteral(" ไม่พบบนเว็บ (อาจถูกลบ) — รอบหน้าสร้างใหม่/ตรวจถังขยะ"));
        noteError(error);
        return UploadOutcome::failed(error);
    case ApiCode::in_trash:
        m_skipJobs.insert(code);
        m_trashWanted = true;
        noteError(error);
        return UploadOutcome::failed(error);
    // Deleted on the web on purpose: the name goes on the removed list. It is not noted as an
    // error.
    case ApiCode::deleted_file:
        m_lists.addRemoved(code, name);
        logOnce(QStringLiteral("del") + tab + code + tab + name,
                QStringLiteral("· ") + name + QStringLiteral(": ") + error.thai() + QStringLiteral(" — ไม่ส่งซ้ำ"));
        return UploadOutcome::skipped(ApiCode::deleted_file);
    case ApiCode::closed:
        m_skipJobs.insert(code);
        // m_skipJobs lasts for this pass only; this time carries the hold on for 600 seconds.
        m_closedUntil.insert(code, now().addSecs(600));
        logOnce(QStringLiteral("closed") + tab + code, QStringLiteral("⚠ ") + item.folder + QStringLiteral(": ") + error.thai());
        noteError(error);
        return UploadOutcome::skipped(ApiCode::closed);
    case ApiCode::bad_name:
    case ApiCode::not_jpeg:
        m_lists.setSkip(code, item.file, error.code, m_tooLargeMB);
        logOnce(QStringLiteral("bn") + tab + code + tab + name, QStringLiteral("⚠ ") + name + QStringLiteral(": ") + error.thai());
        noteError(error);
        return UploadOutcome::skipped(error.code);
    case ApiCode::too_large:
        // A limit below 1 MB cannot be meant: it would refuse every photo.
        if (error.limitMB && *error.limitMB >= 1)
            m_tooLargeMB = int(std::min<qint64>(*error.limitMB, INT_MAX));
        // Follows the update of the limit, so the skip record carries the limit just reported. If
        // the refusal names none, the last known one is stored.
        m_lists.setSkip(code, item.file, ApiCode::too_large, m_tooLargeMB);
        logOnce(QStringList{QStringLiteral("tl"), code, name, item.file.mtimeKey()}.join(tab),
                QStringLiteral("⚠ ") + name + QStringLiteral(": ") + error.thai());
        noteError(error);
        return UploadOutcome::skipped(ApiCode::too_large);
    case ApiCode::quota_bytes: {
        const QDateTime t = now();
        m_quotaBytesUntil = t.addSecs(600);
        // Numbers the ten-minute windows, so the log key changes once per window: 1500 s and 1799
        // s both give 2, 1800 s gives 3.
        const qint64 period = qint64(std::floor(double(t.toMSecsSinceEpoch()) / 1000.0 / 600.0));
        logOnce(QStringLiteral("qb") + tab + QString::number(period), QStringLiteral("⚠ ") + error.thai());
        noteError(error);
        m_failures.append(now());
        return UploadOutcome::failed(error);
    }
    // These cost the photo its turn in this pass only: no skip record and no hold is set.
    case ApiCode::conflict:
    case ApiCode::no_full:
    case ApiCode::sweep_started:
    case ApiCode::bad_request:
    case ApiCode::bad_md5:
    case ApiCode::length_required:
    case ApiCode::quota_jobs:
        noteError(error);
        return UploadOutcome::failed(error);
    default:
        handlePassError(error, cancel);
        return UploadOutcome::failed(error);
    }
}
