#pragma once

#include "web/TaskOwner.h"
#include "web/UploadOutcome.h"
#include "web/UploadPass.h"
#include "web/UploadTally.h"
#include "web/UploaderConfig.h"
#include "web/UploaderThumbnailer.h"
#include "web/UploaderWorkList.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;
class UploaderJournal;
class UploaderLimits;
class UploaderLists;
class UploaderReconciler;
class UsageMeter;
class WebAPI;

// Sends one photo of a pass: the full photo (read, checked, sent with its
// digest and recorded in the ledger and the upload log), then its thumbnail,
// and turns the back end's refusals of a photo into skips, holds and notes.
// Used on the uploader's thread; file reads run on the pool.
class UploaderSender {
public:
    using Item = UploaderWorkList::Item;

    UploaderSender(WebAPI& api, const UploaderConfig& config, UploaderLists& lists, UploaderLimits& limits,
                   UploaderReconciler& reconciler, UploaderThumbnailer& thumbnailer, UploaderJournal& journal, UsageMeter& usage,
                   QThreadPool& pool, TaskOwner& tasks);

    // Called with a job folder whose event the web no longer knows.
    std::function<void(const QString& folder)> onEventGone;

    // The full photo where needed, then the thumbnail, while the pass allows;
    // nothing for a photo another pass is still sending.
    QCoro::Task<void> send(Item item, std::shared_ptr<UploadPass> pass);
    // What is written down once a full photo is in: its ledger row, the
    // upload log line, the pass's and the usage counts.
    using Booking = std::function<void()>;
    using ThumbFuture = QFuture<std::optional<UploaderThumbnailer::Thumb>>;
    // `deferred` given: the booking of a photo that went up is left there
    // for the caller to run, else it runs at once.
    QCoro::Task<UploadOutcome> putFull(Item item, std::shared_ptr<UploadPass> pass, Booking* deferred = nullptr);
    // `retryFull`: a refusal for a missing full photo sends the full photo
    // again first. `made`: the thumbnail being made already (none: made now).
    // `book`: the full photo's booking, run as soon as the thumbnail's
    // request is on its way (or before any wait or failure).
    QCoro::Task<UploadOutcome> putThumb(Item item, bool retryFull, std::shared_ptr<UploadPass> pass,
                                        std::optional<ThumbFuture> made = std::nullopt, Booking book = {});
    // Records the thumbnail column ("skip" or the time sent) of a photo's ledger row.
    void markThumb(const Item& item, const QString& thumbAt);
    // A refusal of one photo.
    UploadOutcome refused(const ApiError& error, const Item& item, UploadPass& pass);
    // Starts reading the photo of `item` and making its thumbnail before its
    // turn, so that both are ready when it goes up.
    void prepare(const Item& item);
    // Starts making the thumbnail of `item` alone, well before its turn.
    void prepareThumb(const Item& item);
    // Drops what was prepared for photos that did not go up.
    void forgetPrepared();
    // This run's full photos by event code.
    const QMap<QString, UploadTally>& tallies() const { return m_tallies; }

private:
    // A photo as read to be sent.
    struct FileBytes {
        enum class State {
            whole,      // as the scan listed it, and a whole JPEG when it is one (or one left without its end for two minutes)
            unfinished, // changed since the scan, or a JPEG without its end changed lately: may still be being written
            unreadable, // could not be opened
        };
        State state = State::unreadable;
        QByteArray data; // of a whole photo
        QString md5;     // of `data`
    };

    QDateTime now() const { return m_config.clock(); }
    // The photo's bytes and digest: read ahead where prepared, else now.
    QCoro::Task<FileBytes> readFile(LocalFile file);
    QFuture<FileBytes> startRead(const LocalFile& file);
    // The photo as it was listed: a prepared read or thumbnail is used only
    // for the same file, size and time.
    static QString preparedKey(const LocalFile& file);
    UploadOutcome thumbFailure(const Item& item);
    // Counts a full photo of the event `code` on its way until the returned mark is gone.
    std::shared_ptr<void> onItsWay(const QString& code);
    template <typename T>
    QCoro::Task<std::optional<T>> value(QFuture<T> future) { return m_tasks.valueOf(std::move(future)); }

    WebAPI& m_api;
    const UploaderConfig& m_config;
    UploaderLists& m_lists;
    UploaderLimits& m_limits;
    UploaderReconciler& m_reconciler;
    UploaderThumbnailer& m_thumbnailer;
    UploaderJournal& m_journal;
    UsageMeter& m_usage;
    QThreadPool& m_pool;
    TaskOwner& m_tasks;
    QHash<QString, int> m_readFails;
    QSet<QString> m_sending; // "<code>\t<name>" of the photos on their way
    QHash<QString, QFuture<FileBytes>> m_readsAhead;
    QHash<QString, ThumbFuture> m_thumbsAhead;
    QMap<QString, UploadTally> m_tallies;
};
