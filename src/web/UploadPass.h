#pragma once

#include "core/CancelFlag.h"
#include "web/ApiError.h"
#include "web/EventMeta.h"
#include "web/StudioInfo.h"
#include "web/UploaderSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class UploaderJournal;
class UploaderLimits;

// The order of one upload pass.
struct PassRequest {
    QStringList roots; // output folders to scan
    int minAge = 0;    // seconds a photo must be old to be sent
    int transfers = 1; // uploads at once (1 to 8)
    bool full = false; // a running block or back-off does not hold it back; recent events are compared with the web
    std::optional<StudioInfo> studio; // the studio record held when the pass starts
};

// What a pass achieved.
struct PassResult {
    int uploaded = 0; // full photos sent
    QString error;    // Thai text of a network or back-end failure that stopped the pass; empty otherwise
    UploaderSnapshot snapshot;

    bool operator==(const PassResult&) const = default;
};

// An event the uploader created or found for a job folder.
struct NewJob {
    EventMeta meta;
    bool created = false; // false: the web already had it

    bool operator==(const NewJob&) const = default;
};

// One running upload pass and its outcome: the first error that stops it,
// the errors that mar it, the events it leaves alone, the photos it sent, and
// the conclusion that turns all that into the published state. Its own
// cancellation ends it early. Used on the uploader's thread.
class UploadPass {
public:
    UploadPass(PassRequest request, QDateTime started, UploaderLimits& limits, UploaderJournal& journal);

    const PassRequest& request() const { return m_request; }
    const QDateTime& started() const { return m_started; }

    // Cancelling the pass: it starts no new work.
    const CancelFlag* cancelFlag() const { return &m_cancel; }
    void cancel() { m_cancel.cancel(); }
    bool cancelled() const { return m_cancel.isCancelled(); }
    // Neither cancelled nor stopped.
    bool mayGoOn() const { return !cancelled() && !m_stopState; }
    // A cancelled pass that did not end in time is left behind: it ends on
    // its own and answers only the request that started it, while a new pass
    // runs. Its end changes nothing of the published state but the photos it
    // sent.
    void abandon() { m_abandoned = true; }
    bool abandoned() const { return m_abandoned; }

    // An error that marred the pass; it shows as the snapshot's last error.
    void noteError(const ApiError& error);
    // An error that may end the pass: counted as a failure, and the first one
    // that stops it decides the pass's state and back-off. Nothing when
    // `cancel` is given and raised.
    void fail(const ApiError& error, const CancelFlag* cancel = nullptr);
    const std::optional<UploaderState>& stopState() const { return m_stopState; }
    const QList<ApiError>& errors() const { return m_errors; }

    // A request of the pass failed in a way that may pass (a reply past its
    // time-out, a server error) and goes again after a pause: the failure
    // did not stop the pass. Tells `onRepeat`.
    void noteRepeat()
    {
        if (onRepeat)
            onRepeat();
    }
    std::function<void()> onRepeat;

    // A photo or thumbnail went up.
    void noteSuccess();
    // A full photo went up.
    void noteUploaded();
    int uploaded() const { return m_uploaded; }

    // Events whose photos this pass leaves alone.
    void skipEvent(const QString& code) { m_skipEvents.insert(code); }
    bool skipsEvent(const QString& code) const { return m_skipEvents.contains(code); }

    // The pass's end: its state, back-off, errors and stuck time go to the
    // snapshot (the pending count must be fresh), the sent count is logged.
    PassResult conclude();

private:
    void stop(UploaderState state, const ApiError& error, std::optional<double> backoff);

    const PassRequest m_request;
    const QDateTime m_started;
    UploaderLimits& m_limits;
    UploaderJournal& m_journal;
    CancelFlag m_cancel;
    std::optional<UploaderState> m_stopState;
    std::optional<ApiError> m_stopError;
    std::optional<double> m_stopBackoff;
    QList<ApiError> m_errors;
    QSet<QString> m_skipEvents;
    int m_uploaded = 0;
    bool m_success = false;
    bool m_abandoned = false;
};
