/*
 * Collects what happens during one upload pass and turns it into the shared snapshot and a
 * PassResult. Errors come in through fail() and noteError(), successes through noteSuccess() and
 * noteUploaded(), and conclude() weighs them at the end. The limits object decides which errors
 * stop the pass and holds the back-off ladder; the journal owns the snapshot and the log.
 */
#include "web/UploadPass.h"

#include "web/UploaderJournal.h"
#include "web/UploaderLimits.h"

namespace {

bool transientBackEnd(ApiCode c)
{
    return c == ApiCode::server_error || c == ApiCode::timeout || c == ApiCode::unexpected;
}

} // namespace

UploadPass::UploadPass(PassRequest request, QDateTime started, UploaderLimits& limits, UploaderJournal& journal)
    : m_request(std::move(request))
    , m_started(std::move(started))
    , m_limits(limits)
    , m_journal(journal)
{
}

void UploadPass::noteError(const ApiError& error)
{
    m_errors.append(error);
    m_journal.showError(error);
}

void UploadPass::fail(const ApiError& error, const CancelFlag* cancel)
{
    if (cancel && cancel->isCancelled())
        return;
    const std::optional<UploaderLimits::Stop> s = m_limits.passError(error);
    if (s)
        stop(s->state, error, s->backoff);
    else
        noteError(error);
}

void UploadPass::stop(UploaderState state, const ApiError& error, std::optional<double> backoff)
{
    noteError(error);
    // A later stopping error is still listed and shown, but state, error and back-off stay those
    // of the first, so the three always belong together.
    if (m_stopState)
        return;
    m_stopState = state;
    m_stopError = error;
    m_stopBackoff = backoff;
}

void UploadPass::noteSuccess()
{
    m_success = true;
    UploaderSnapshot& snap = m_journal.snap();
    const QDateTime t = m_limits.now();
    snap.lastSuccessAt = t;
    snap.activeUntil = t.addSecs(7200);
    snap.stuckSince.reset();
    m_limits.resetLadder();
    m_journal.publish();
}

void UploadPass::noteUploaded()
{
    ++m_uploaded;
    ++m_journal.snap().uploadedSession;
}

PassResult UploadPass::conclude()
{
    UploaderSnapshot& snap = m_journal.snap();
    // This leaves before any write to the snapshot's state, since a newer pass may be using the
    // same snapshot.
    if (m_abandoned) {
        if (m_uploaded >= 1)
            m_journal.log(QStringLiteral("⬆ ส่งแล้ว ") + QString::number(m_uploaded) + QStringLiteral(" รูป"));
        return PassResult{m_uploaded, QString(), snap};
    }
    const QDateTime now = m_limits.now();
    QString resultError;
    const bool stopped = m_stopState && m_stopError;
    if (stopped) {
        const UploaderState s = *m_stopState;
        const ApiError& e = *m_stopError;
        snap.state = s;
        if (m_stopBackoff)
            snap.backoffUntil = now.addMSecs(qint64(*m_stopBackoff * 1000));
        // Only an offline stop, or a back-off caused by back-end trouble, moves the ladder on; a
        // back-off for another code leaves it where it was.
        if (s == UploaderState::offline || (s == UploaderState::backoff && transientBackEnd(e.code)))
            m_limits.climb();
        // Other stops, such as a missing key, reach the caller only through the snapshot.
        if (transientBackEnd(e.code) || e.code == ApiCode::offline)
            resultError = e.thai();
        if (snap.lastError.isEmpty())
            m_journal.showError(e);
        if (s != UploaderState::noKey)
            m_journal.log(QStringLiteral("⚠ ") + m_journal.thai(e));
    } else {
        snap.backoffUntil.reset();
        if (m_limits.fullPhotosHeld()) {
            snap.state = UploaderState::quotaBytes;
        } else {
            const bool closing = m_request.studio && m_request.studio->status == StudioStatus::closing;
            snap.state = closing ? UploaderState::closing : UploaderState::idle;
            m_limits.setQuotaBytesUntil(std::nullopt);
        }
        // Refusals of single photos stay on show as the last error and in
        // their own log lines; they are no failure of the pass.
        if (m_errors.isEmpty()) {
            // While full photos are held back, the last error is left standing, as it may still
            // explain the wait.
            if (snap.quotaJobs)
                m_journal.showError(ApiError::local(ApiCode::quota_jobs, {}));
            else if (snap.state != UploaderState::quotaBytes)
                m_journal.clearError();
        }
    }

    // Stuck time runs only while photos are waiting and this pass sent nothing.
    if (snap.pending == 0 || m_success) {
        snap.stuckSince.reset();
    } else {
        bool stuck;
        if (stopped) {
            const UploaderState s = *m_stopState;
            // These three states do not start the stuck time, but one already running goes on.
            stuck = s != UploaderState::noKey && s != UploaderState::deviceLimit && s != UploaderState::deviceRevoked;
        } else {
            stuck = !m_errors.isEmpty() || snap.state == UploaderState::quotaBytes;
        }
        // The first stuck pass sets the time and later ones keep it: if the passes begun at 10:00
        // and 10:05 both fail, it stays 10:00.
        if (stuck && !snap.stuckSince)
            snap.stuckSince = m_started;
    }
    if (m_uploaded >= 1)
        m_journal.log(QStringLiteral("⬆ ส่งแล้ว ") + QString::number(m_uploaded) + QStringLiteral(" รูป"));
    snap.lastPassAt = now;
    m_journal.publish();
    return PassResult{m_uploaded, resultError, snap};
}
