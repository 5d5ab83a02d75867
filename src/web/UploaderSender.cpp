/*
 * Carries one photo at a time to the web: reads it on the pool, checks that it is a finished JPEG,
 * uploads it and its thumbnail with retries, and writes the outcome to the lists. prepare() may
 * start the read and the thumbnail ahead, and send() picks them up by a key made of path, time and
 * size. After the full photo is accepted, putFull hands back a booking, a closure that records it,
 * which putThumb runs while the thumbnail is under way. Whatever the back end refuses and cannot
 * be cured by one more try ends in refused(), which decides whether the photo, its event or the
 * whole pass is affected.
 */
#include "web/UploaderSender.h"

#include "web/LocalScan.h"
#include "web/UploaderFiles.h"
#include "web/UploaderJournal.h"
#include "web/UploaderLimits.h"
#include "web/UploaderLists.h"
#include "web/UploaderReconciler.h"
#include "web/UploaderRetry.h"
#include "web/UsageMeter.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtConcurrent/qtconcurrenttask.h>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThreadPool>

#include <cmath>

namespace {

// The size check comes first, so empty or shorter data is simply not a JPEG.
bool looksLikeJpeg(const QByteArray& data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

// A whole JPEG ends with its end-of-image marker FF D9, which a few bytes
// of padding (zeros or FF fill) may follow. One still being written ends
// inside its image data, or in zeros where its length was set first; so
// does a broken one, or one whose writer died.
bool endsLikeJpeg(const QByteArray& data)
{
    constexpr qsizetype kMaxPadding = 16;
    qsizetype end = data.size();
    // For data ending in FF D9 00 00 00 this steps back three bytes and stops at D9. After 17
    // zeros it gives up at 16, and the check below then meets a zero instead of the marker.
    while (end > 0 && data.size() - end < kMaxPadding && (uchar(data[end - 1]) == 0x00 || uchar(data[end - 1]) == 0xFF))
        --end;
    return end >= 2 && uchar(data[end - 2]) == 0xFF && uchar(data[end - 1]) == 0xD9;
}

// Seconds after its last change during which a JPEG without its end may
// still be being written; then it goes up as it is.
constexpr double kUnfinishedJpegSecs = 120;

} // namespace

UploaderSender::UploaderSender(WebAPI& api, const UploaderConfig& config, UploaderLists& lists, UploaderLimits& limits,
                               UploaderReconciler& reconciler, UploaderThumbnailer& thumbnailer, UploaderJournal& journal,
                               UsageMeter& usage, QThreadPool& pool, TaskOwner& tasks)
    : m_api(api)
    , m_config(config)
    , m_lists(lists)
    , m_limits(limits)
    , m_reconciler(reconciler)
    , m_thumbnailer(thumbnailer)
    , m_journal(journal)
    , m_usage(usage)
    , m_pool(pool)
    , m_tasks(tasks)
{
}

// Item and pass are taken by value because the coroutine outlives the call that started it. Early
// returns record nothing, so the photo still needs sending in a later pass.
QCoro::Task<void> UploaderSender::send(Item item, std::shared_ptr<UploadPass> pass)
{
    // What was prepared for this photo goes with its turn, used or not.
    const auto turn = qScopeGuard([this, prepared = preparedKey(item.file)] {
        m_readsAhead.remove(prepared);
        m_thumbsAhead.remove(prepared);
    });
    if (pass->stopState() || pass->skipsEvent(item.code))
        co_return;
    const QString key = item.code + QLatin1Char('\t') + item.file.name;
    // The key is event and name, not path, so two copies of a photo in different folders cannot be
    // sent under one name at once.
    if (m_sending.contains(key))
        co_return;
    m_sending.insert(key);
    const auto sent = qScopeGuard([this, key] { m_sending.remove(key); });
    // Stops the thumbnail too: one is not sent ahead of a full photo that is still due.
    if (item.needFull && m_limits.fullPhotosHeld())
        co_return;
    // The thumbnail is made on the pool while the full photo goes up, or
    // was made already while the photo before it went up.
    std::optional<ThumbFuture> made;
    if (const auto ahead = m_thumbsAhead.find(preparedKey(item.file)); ahead != m_thumbsAhead.end()) {
        made = *ahead;
        m_thumbsAhead.erase(ahead);
    }
    // Started before the full photo's upload is awaited, so both run side by side.
    if (item.needThumb && !made)
        made = m_thumbnailer.prepare(item.file);
    // The full photo is written down while its thumbnail goes up.
    Booking book;
    if (item.needFull) {
        // `book` lives in this coroutine's frame, which stays alive while putFull is awaited. It
        // is filled only when the photo was uploaded.
        QCoro::Task<UploadOutcome> sending = putFull(item, pass, &book);
        const UploadOutcome full = co_await sending;
        if (full.kind != UploadOutcome::Kind::uploaded)
            co_return;
    }
    // From here the photo is on the web, so its booking must run on either branch. With a
    // thumbnail to send, putThumb takes over that duty; if the pass has stopped or none is needed,
    // it runs here.
    if (item.needThumb && !pass->stopState()) {
        QCoro::Task<UploadOutcome> thumb = putThumb(item, true, pass, made, std::move(book));
        co_await thumb;
    } else if (book) {
        book();
    }
}

// Starts work for a photo whose turn comes later. Calling it again for the same photo starts
// nothing twice.
void UploaderSender::prepare(const Item& item)
{
    if (item.needFull && m_limits.fullPhotosHeld())
        return; // its turn sends nothing
    const QString key = preparedKey(item.file);
    if (item.needFull && !m_readsAhead.contains(key))
        m_readsAhead.insert(key, startRead(item.file));
    prepareThumb(item);
}

// Starts the thumbnail without also reading the full photo's bytes into memory ahead of time.
void UploaderSender::prepareThumb(const Item& item)
{
    if (item.needFull && m_limits.fullPhotosHeld())
        return; // its turn sends nothing
    const QString key = preparedKey(item.file);
    if (item.needThumb && !m_thumbsAhead.contains(key))
        m_thumbsAhead.insert(key, m_thumbnailer.prepare(item.file));
}

// Work already running on the pool is not stopped; its result is just dropped. A turn that already
// took its entry keeps it.
void UploaderSender::forgetPrepared()
{
    m_readsAhead.clear();
    m_thumbsAhead.clear();
}

// Time and size are part of the key, so what was prepared from an older export of the same path is
// not used for the new one.
QString UploaderSender::preparedKey(const LocalFile& file)
{
    return file.path + QLatin1Char('\t') + file.mtimeKey() + QLatin1Char('\t') + QString::number(file.size);
}

// Taking the entry removes it, so a second call for the same photo reads the disk again; the
// resend after a digest mismatch depends on that. If the owner ends first, the result is the same
// empty value as for a file that cannot be opened.
QCoro::Task<UploaderSender::FileBytes> UploaderSender::readFile(LocalFile file)
{
    QFuture<FileBytes> f = m_readsAhead.take(preparedKey(file));
    if (!f.isValid())
        f = startRead(file);
    QCoro::Task<std::optional<FileBytes>> reading = value(f);
    const std::optional<FileBytes> read = co_await reading;
    co_return read.value_or(FileBytes{});
}

QFuture<UploaderSender::FileBytes> UploaderSender::startRead(const LocalFile& file)
{
    // Ahead of the thumbnails being made for later photos: the photo whose
    // turn comes next must not wait for them.
    constexpr int kBeforeThumbnails = 1;
    // With now at 1000 s this is 880: a JPEG without its end that changed at 900 counts as
    // unfinished, and one changed at 870 is sent as it is.
    const double settledBefore = LocalScan::seconds(now()) - kUnfinishedJpegSecs;
    // Captures only copies, so the task does not touch this object from the pool thread.
    return QtConcurrent::task([file, settledBefore]() -> FileBytes {
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QByteArray data = in.readAll();
        // Written to since the scan (during the read too), or a JPEG without
        // its end changed lately: the writer may not be done. Its next pass
        // lists it anew.
        const LocalFile listed = LocalScan::listing(QFileInfo(file.path));
        // The listing is taken after the read, so a write during the read shows as a different
        // size or time.
        if (data.size() != file.size || listed.size != file.size || listed.mtime != file.mtime
            || (looksLikeJpeg(data) && !endsLikeJpeg(data) && file.mtime > settledBefore))
            return {FileBytes::State::unfinished, {}, {}};
        QString md5 = WebUploader::md5(data);
        return {FileBytes::State::whole, std::move(data), std::move(md5)};
    })
        .onThreadPool(m_pool)
        .withPriority(kBeforeThumbnails)
        .spawn();
}

// With `deferred` the booking is handed to the caller, who must run it; without it the booking
// runs before this returns. Either way it exists only for an uploaded photo.
QCoro::Task<UploadOutcome> UploaderSender::putFull(Item item, std::shared_ptr<UploadPass> pass, Booking* deferred)
{
    const LocalFile& file = item.file;
    // Read failures are counted by path and time, so a new export starts again from zero.
    const QString key = file.path + QLatin1Char('\t') + file.mtimeKey();
    QCoro::Task<FileBytes> reading = readFile(file);
    FileBytes bytes = co_await reading;
    // A photo still being written waits for a later pass, without a word:
    // it is no failure.
    if (bytes.state == FileBytes::State::unfinished)
        co_return UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
    if (bytes.state == FileBytes::State::unreadable) {
        // The first and second failures leave the photo for a later pass. The third records a skip
        // for this version of the file, and the count is dropped since the skip now stands in its
        // place.
        const int n = m_readFails.value(key) + 1;
        m_readFails.insert(key, n);
        m_journal.logOnce(QStringLiteral("read\t") + key, QStringLiteral("⚠ อ่านไฟล์ ") + file.name
                              + QStringLiteral(" ไม่ได้ (ยังเขียนไม่เสร็จ?) — ลองใหม่รอบหน้า"));
        if (n < 3)
            co_return UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
        m_readFails.remove(key);
        m_lists.setSkip(item.code, file, ApiCode::bad_request, m_limits.tooLargeMB());
        m_journal.logOnce(QStringLiteral("readskip\t") + key, QStringLiteral("⚠ อ่านไฟล์ ") + file.name
                              + QStringLiteral(" ไม่ได้ 3 ครั้ง — ข้ามไฟล์นี้ (export ใหม่ถ้าต้องการส่ง)"));
        co_return UploadOutcome::skipped(ApiCode::bad_request);
    }
    // Only failures in a row count: one good read clears them.
    m_readFails.remove(key);
    if (!looksLikeJpeg(bytes.data)) {
        m_lists.setSkip(item.code, file, ApiCode::not_jpeg, m_limits.tooLargeMB());
        m_journal.logOnce(QStringLiteral("nj\t") + item.code + QLatin1Char('\t') + file.name,
                          QStringLiteral("⚠ ") + file.name + QStringLiteral(": ไฟล์ไม่ใช่ JPEG"));
        co_return UploadOutcome::skipped(ApiCode::not_jpeg);
    }

    // The request closure holds its own copies of item, data and digest, since withRetry may call
    // it several times.
    WebAPI* api = &m_api;
    bool digestResent = false;
    bool lengthResent = false;
    // From its first request until it is written down or given up, the
    // studio may hold the photo without this computer knowing.
    std::shared_ptr<void> way = onItsWay(item.code);
    // Each cause for a resend is allowed once, so the loop runs at most three rounds: the first,
    // one after a digest mismatch and one after a missing length. Retries for passing failures
    // happen inside each round.
    for (;;) {
        const QByteArray data = bytes.data;
        const QString md5 = bytes.md5;
        QCoro::Task<ApiResult<qint64>> sending = UploaderRetry::withRetry<qint64>(
            m_tasks, m_config,
            [api, item, data, md5] { return api->upload(item.code, item.file.name, data, md5, item.file.mtime, false); },
            [pass] { return !pass->stopState(); }, nullptr,
            [pass] { pass->noteRepeat(); });
        const ApiResult<qint64> r = co_await sending;
        if (r.ok()) {
            // The time is taken now, at the moment of success, though the booking may run later.
            // It also takes over the token, so the photo counts as open until it is written down.
            Booking book = [this, item, md5, pass, at = now(), way = std::move(way)]() mutable {
                const LocalFile& file = item.file;
                // The last "-" stands for a thumbnail not sent yet; markThumb replaces it later.
                if (m_lists.setRow(item.code, file.name, LedgerRow{file.size, file.mtimeKey(), md5, UploaderFiles::iso(at), QStringLiteral("-")}) > 0) {
                    // A name the studio had no full photo of from here: one more in its count.
                    const int added = ++m_tallies[item.code].added;
                    m_journal.snap().addedPhotos.insert(item.code, added);
                }
                // Released only after the added count went up, so the photo is at no moment
                // missing from both counts.
                way.reset();
                m_journal.syncLog(item.folder + QLatin1Char('/') + file.name);
                pass->noteSuccess();
                pass->noteUploaded();
                // The delay from the photo's last change to its upload: accepted at 1000.5 s and
                // changed at 990 s gives 10.5.
                m_usage.noteUpload(double(at.toMSecsSinceEpoch()) / 1000.0 - file.mtime, at);
                // Comes last, so what is published includes the changes above.
                m_journal.publish();
            };
            if (deferred)
                *deferred = std::move(book);
            else
                book();
            co_return UploadOutcome::uploaded(r.value());
        }
        const ApiError& e = r.error();
        // The bytes in memory may be the damaged ones, so the file is read from disk again. If it
        // is no longer whole, the photo fails here and waits for a later pass.
        if (e.code == ApiCode::bad_md5 && !digestResent) {
            digestResent = true;
            QCoro::Task<FileBytes> rereading = readFile(file);
            FileBytes again = co_await rereading;
            if (again.state != FileBytes::State::whole)
                co_return UploadOutcome::failed(e);
            bytes = again;
            continue;
        }
        // The same bytes go out again; nothing was wrong with the photo itself.
        if (e.code == ApiCode::length_required && !lengthResent) {
            lengthResent = true;
            continue;
        }
        co_return refused(e, item, *pass);
    }
}

std::shared_ptr<void> UploaderSender::onItsWay(const QString& code)
{
    UploadTally& tally = m_tallies[code];
    ++tally.started;
    ++tally.open;
    // A shared_ptr runs its deleter even for a null pointer, so this is a pure token: the open
    // count falls when the last copy goes, on every way out. The tally is looked up again then, as
    // a kept reference might not survive new entries in m_tallies. This object must outlive the
    // token.
    return std::shared_ptr<void>(nullptr, [this, code](void*) { --m_tallies[code].open; });
}

// Until giveUp says so, the thumbnail stays due and a later pass tries again. After that, "skip"
// is written in the ledger in place of its time.
UploadOutcome UploaderSender::thumbFailure(const Item& item)
{
    if (!m_thumbnailer.giveUp(item.code, item.file))
        return UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
    const QString key = item.code + QLatin1Char('\t') + item.file.name + QLatin1Char('\t') + item.file.mtimeKey();
    m_journal.logOnce(QStringLiteral("thumb\t") + key,
                      QStringLiteral("⚠ ทำรูปย่อของ ") + item.file.name + QStringLiteral(" ไม่ได้ 3 ครั้ง — ข้ามรูปย่อ"));
    markThumb(item, QStringLiteral("skip"));
    return UploadOutcome::skipped(ApiCode::bad_request);
}

// `retryFull` allows one repair when the web lacks the full photo. The nested call passes false,
// so the two uploads cannot call each other without end. Every path must run the booking before it
// writes to the ledger, because the booking's row would otherwise overwrite the thumbnail's mark
// with "-".
QCoro::Task<UploadOutcome> UploaderSender::putThumb(Item item, bool retryFull, std::shared_ptr<UploadPass> pass,
                                                    std::optional<ThumbFuture> made, Booking book)
{
    // The full photo's booking runs before anything here waits or writes.
    auto booked = [&book] {
        // Emptied before it is called, so the booking runs at most once however often this is
        // reached.
        if (book)
            std::exchange(book, {})();
    };
    const ThumbFuture making = made ? *made : m_thumbnailer.prepare(item.file);
    // Making the thumbnail may take a while, and the full photo should not stay unrecorded
    // meanwhile. If it is ready already, the booking waits until the request has been started.
    if (!making.isFinished())
        booked();
    QCoro::Task<std::optional<std::optional<UploaderThumbnailer::Thumb>>> waiting = value(making);
    const std::optional<std::optional<UploaderThumbnailer::Thumb>> thumb = co_await waiting;
    // The outer optional is empty when the owner ended first, the inner one when no thumbnail
    // could be made.
    if (!thumb || !*thumb) {
        booked();
        co_return thumbFailure(item);
    }
    QByteArray data = (*thumb)->data;
    bool mayShrink = (*thumb)->mayShrink;

    WebAPI* api = &m_api;
    bool shrunkForServer = false;
    bool lengthResent = false;
    bool digestResent = false;
    for (;;) {
        // Worked out in each round because `data` changes when a smaller thumbnail replaces it.
        const QString md5 = WebUploader::md5(data);
        QCoro::Task<ApiResult<qint64>> sending = UploaderRetry::withRetry<qint64>(
            m_tasks, m_config,
            [api, item, data, md5] { return api->upload(item.code, item.file.name, data, md5, item.file.mtime, true); },
            [pass] { return !pass->stopState(); }, nullptr,
            [pass] { pass->noteRepeat(); });
        // The task began running when it was created, so the request is already on its way and the
        // booking costs the upload no time.
        booked();
        const ApiResult<qint64> r = co_await sending;
        if (r.ok()) {
            markThumb(item, UploaderFiles::iso(now()));
            m_journal.syncLog(item.folder + QStringLiteral("/thumbs/") + item.file.name);
            pass->noteSuccess();
            co_return UploadOutcome::uploaded(r.value());
        }
        const ApiError e = r.error();
        // The ledger claimed a full photo the web does not have. The row is reset to "not sent",
        // the reconciler is asked to look at the event, and the photo goes up again before its
        // thumbnail. No booking is deferred this time, so putFull records the photo itself.
        if (e.code == ApiCode::no_full && retryFull) {
            m_lists.setRow(item.code, item.file.name, LedgerRow{item.file.size, item.file.mtimeKey(), QStringLiteral("-"),
                                                                QStringLiteral("-"), QStringLiteral("-")});
            m_reconciler.want(item.code);
            QCoro::Task<UploadOutcome> resending = putFull(item, pass);
            const UploadOutcome full = co_await resending;
            if (full.kind != UploadOutcome::Kind::uploaded)
                co_return full;
            QCoro::Task<UploadOutcome> retrying = putThumb(item, false, pass);
            const UploadOutcome again = co_await retrying;
            co_return again;
        }
        // Unlike the full photo, the bytes were made in memory, so there is no file to read again
        // and the same data is sent.
        if (e.code == ApiCode::bad_md5 && !digestResent) {
            digestResent = true;
            continue;
        }
        if (e.code == ApiCode::length_required && !lengthResent) {
            lengthResent = true;
            continue;
        }
        // Handled here and not in refused(), which would record a skip for the full photo and note
        // its size as refused.
        if (e.code == ApiCode::too_large) {
            if (!shrunkForServer && mayShrink) {
                QCoro::Task<std::optional<std::optional<QByteArray>>> remaking = value(m_thumbnailer.smaller(item.file));
                const std::optional<std::optional<QByteArray>> smaller = co_await remaking;
                if (smaller && *smaller) {
                    data = **smaller;
                    // One smaller version is tried; if that is refused too, the thumbnail is
                    // skipped.
                    mayShrink = false;
                    shrunkForServer = true;
                    continue;
                }
            }
            markThumb(item, QStringLiteral("skip"));
            if (!shrunkForServer)
                m_journal.logOnce(QStringLiteral("tlt\t") + item.code + QLatin1Char('\t') + item.file.name,
                                  QStringLiteral("⚠ รูปย่อของ ") + item.file.name + QStringLiteral(" ใหญ่เกิน — ข้ามรูปย่อ"));
            co_return UploadOutcome::skipped(ApiCode::too_large);
        }
        co_return refused(e, item, *pass);
    }
}

// The row is written whole, so what is known of the full photo must be carried over. A row with
// digest M and full time T keeps both and gains just the thumbnail mark; if it does not match this
// file, the full time becomes now.
void UploaderSender::markThumb(const Item& item, const QString& thumbAt)
{
    const std::optional<LedgerRow> old = m_lists.row(item.code, item.file.name);
    const QString fullAt = old && old->same(item.file) && old->fullDone() ? old->fullAt : UploaderFiles::iso(now());
    const QString md5 = old ? old->md5 : QStringLiteral("-");
    m_lists.setRow(item.code, item.file.name, LedgerRow{item.file.size, item.file.mtimeKey(), md5, fullAt, thumbAt});
}

// Refusals that concern the event make the pass skip its remaining photos. Those that concern one
// photo are recorded in the lists, so needs() stops asking for it. The rest leave no mark on the
// photo, and a later pass tries again.
UploadOutcome UploaderSender::refused(const ApiError& error, const Item& item, UploadPass& pass)
{
    const QString& code = item.code;
    const QString& name = item.file.name;
    const QString tab = QStringLiteral("\t");
    switch (error.code) {
    case ApiCode::studio_closing:
        pass.skipEvent(code);
        pass.noteError(error);
        return UploadOutcome::failed(error);
    case ApiCode::not_found:
        pass.skipEvent(code);
        if (onEventGone)
            onEventGone(item.folder);
        m_reconciler.wantTrash();
        m_journal.logOnce(QStringLiteral("nf") + tab + code, QStringLiteral("⚠ งาน ") + item.folder
                              + QStringLiteral(" ไม่พบบนเว็บ (อาจถูกลบ) — รอบหน้าสร้างใหม่/ตรวจถังขยะ"));
        pass.noteError(error);
        return UploadOutcome::failed(error);
    case ApiCode::in_trash:
        pass.skipEvent(code);
        m_reconciler.wantTrash();
        pass.noteError(error);
        return UploadOutcome::failed(error);
    case ApiCode::deleted_file:
        // From now on the name counts as removed for this event, so later scans no longer list it
        // as pending.
        m_lists.addRemoved(code, name);
        m_journal.logOnce(QStringLiteral("del") + tab + code + tab + name,
                          QStringLiteral("· ") + name + QStringLiteral(": ") + error.thai() + QStringLiteral(" — ไม่ส่งซ้ำ"));
        return UploadOutcome::skipped(ApiCode::deleted_file);
    case ApiCode::closed:
        pass.skipEvent(code);
        // Closed for ten minutes: refused at 12:00, the event is left alone until 12:10, and its
        // photos drop out of the pending count while it is closed.
        m_limits.setClosedUntil(code, now().addSecs(600));
        m_journal.logOnce(QStringLiteral("closed") + tab + code, QStringLiteral("⚠ ") + item.folder + QStringLiteral(": ") + error.thai());
        pass.noteError(error);
        return UploadOutcome::skipped(ApiCode::closed);
    case ApiCode::bad_name:
    case ApiCode::not_jpeg:
        // Recorded against this version of the file.
        m_lists.setSkip(code, item.file, error.code, m_limits.tooLargeMB());
        m_journal.logOnce(QStringLiteral("bn") + tab + code + tab + name, QStringLiteral("⚠ ") + name + QStringLiteral(": ") + error.thai());
        pass.noteError(error);
        return UploadOutcome::skipped(error.code);
    case ApiCode::too_large:
        // Must come before setSkip, which stores the limit in force; the other way round the skip
        // would carry the limit from before this refusal.
        m_limits.noteRefusedSize(error.limitMB);
        m_lists.setSkip(code, item.file, ApiCode::too_large, m_limits.tooLargeMB());
        // The time is in the key, so a new export that is still too large is reported again, while
        // the same file is not.
        m_journal.logOnce(QStringList{QStringLiteral("tl"), code, name, item.file.mtimeKey()}.join(tab),
                          QStringLiteral("⚠ ") + name + QStringLiteral(": ") + m_journal.thai(error));
        pass.noteError(error);
        return UploadOutcome::skipped(ApiCode::too_large);
    case ApiCode::quota_bytes: {
        const QDateTime t = now();
        m_limits.setQuotaBytesUntil(t.addSecs(600));
        // Numbers the ten-minute windows, so the message appears once in each: 1200 to 1799 s all
        // give 2, and 1800 s gives 3.
        const qint64 period = qint64(std::floor(double(t.toMSecsSinceEpoch()) / 1000.0 / 600.0));
        m_journal.logOnce(QStringLiteral("qb") + tab + QString::number(period), QStringLiteral("⚠ ") + error.thai());
        pass.noteError(error);
        m_limits.noteFailure();
        return UploadOutcome::failed(error);
    }
    // The pass notes the error, but neither the photo nor its event is marked.
    case ApiCode::conflict:
    case ApiCode::no_full:
    case ApiCode::sweep_started:
    case ApiCode::bad_request:
    case ApiCode::bad_md5:
    case ApiCode::length_required:
    case ApiCode::quota_jobs:
        pass.noteError(error);
        return UploadOutcome::failed(error);
    // Includes offline, timeout and server errors that outlasted the retries. They are not about
    // this photo, so the pass itself is told through fail().
    default:
        pass.fail(error);
        return UploadOutcome::failed(error);
    }
}
