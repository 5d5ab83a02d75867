// How errors end or mar a pass: notes, the one stop of a pass, the back-off
// ladder, and the conclusion that publishes the pass's outcome.
#include "web/UploaderWorker.h"

#include "core/Graphemes.h"

namespace {

constexpr int kShownError = 120;

bool transientBackEnd(ApiCode c)
{
    return c == ApiCode::server_error || c == ApiCode::timeout || c == ApiCode::unexpected;
}

QString shown(const QString& thai)
{
    return Graphemes::fit(thai, kShownError);
}

} // namespace

void UploaderWorker::noteSuccess()
{
    m_passSuccess = true;
    const QDateTime t = now();
    m_snap.lastSuccessAt = t;
    m_snap.activeUntil = t.addSecs(7200);
    m_snap.stuckSince.reset();
    m_offlineStreak = 0;
    publish();
}

void UploaderWorker::noteError(const ApiError& error)
{
    m_passErrors.append(error);
    m_snap.lastError = shown(error.thai());
    m_snap.lastErrorCode = error.code;
}

void UploaderWorker::stop(UploaderState state, const ApiError& error, std::optional<double> backoff)
{
    noteError(error);
    if (m_stopState)
        return;
    m_stopState = state;
    m_stopError = error;
    m_stopBackoff = backoff;
}

void UploaderWorker::handlePassError(const ApiError& error, const CancelFlag* cancel)
{
    if (cancel && cancel->isCancelled())
        return;
    m_failures.append(now());
    const QList<double>& ladder = m_config.offlineLadder;
    const double step = ladder.isEmpty() ? 15.0 : ladder[std::min<qsizetype>(ladder.size() - 1, m_offlineStreak)];
    auto block = [this](UploaderState state, int seconds) {
        m_blockedState = state;
        m_blockedUntil = now().addSecs(seconds);
    };
    switch (error.code) {
    case ApiCode::unauthorized:
        stop(error.status != 0 ? UploaderState::badKey : UploaderState::noKey, error, std::nullopt);
        break;
    case ApiCode::too_many:
    case ApiCode::forbidden:
    case ApiCode::device_required:
        stop(UploaderState::backoff, error, 600);
        break;
    case ApiCode::studio_paused:
        stop(UploaderState::paused, error, std::nullopt);
        block(UploaderState::paused, 60);
        break;
    case ApiCode::studio_blocked:
        stop(UploaderState::blocked, error, std::nullopt);
        block(UploaderState::blocked, 300);
        break;
    case ApiCode::studio_suspended:
        stop(UploaderState::suspended, error, std::nullopt);
        block(UploaderState::suspended, 300);
        break;
    case ApiCode::terms_required:
        stop(UploaderState::termsRequired, error, std::nullopt);
        block(UploaderState::termsRequired, 60);
        break;
    case ApiCode::device_limit:
        stop(UploaderState::deviceLimit, error, std::nullopt);
        m_deviceBlock = UploaderState::deviceLimit;
        break;
    case ApiCode::device_revoked:
        stop(UploaderState::deviceRevoked, error, std::nullopt);
        m_deviceBlock = UploaderState::deviceRevoked;
        break;
    case ApiCode::server_error:
    case ApiCode::timeout:
    case ApiCode::unexpected:
        stop(UploaderState::backoff, error, step);
        break;
    case ApiCode::offline:
        stop(UploaderState::offline, error, step);
        break;
    case ApiCode::captive:
        stop(UploaderState::captive, error, m_config.captiveRetry);
        break;
    default:
        noteError(error);
        break;
    }
}

QCoro::Task<PassResult> UploaderWorker::conclude(PassRequest request, QDateTime started)
{
    QCoro::Task<void> counting = refreshPending();
    co_await counting;
    QString resultError;
    const bool stopped = m_stopState && m_stopError;
    if (stopped) {
        const UploaderState s = *m_stopState;
        const ApiError& e = *m_stopError;
        m_snap.state = s;
        if (m_stopBackoff)
            m_snap.backoffUntil = now().addMSecs(qint64(*m_stopBackoff * 1000));
        if (s == UploaderState::offline || (s == UploaderState::backoff && transientBackEnd(e.code)))
            ++m_offlineStreak;
        if (transientBackEnd(e.code) || e.code == ApiCode::offline)
            resultError = e.thai();
        if (m_snap.lastError.isEmpty()) {
            m_snap.lastError = shown(e.thai());
            m_snap.lastErrorCode = e.code;
        }
        if (s != UploaderState::noKey)
            log(QStringLiteral("⚠ ") + e.thai());
    } else {
        m_snap.backoffUntil.reset();
        if (running(m_quotaBytesUntil, now())) {
            m_snap.state = UploaderState::quotaBytes;
        } else {
            const bool closing = request.studio && request.studio->status == StudioStatus::closing;
            m_snap.state = closing ? UploaderState::closing : UploaderState::idle;
            m_quotaBytesUntil.reset();
        }
        if (m_passErrors.isEmpty()) {
            if (m_snap.quotaJobs) {
                m_snap.lastError = shown(ApiError::local(ApiCode::quota_jobs, {}).thai());
                m_snap.lastErrorCode = ApiCode::quota_jobs;
            } else if (m_snap.state != UploaderState::quotaBytes) {
                m_snap.lastError.clear();
                m_snap.lastErrorCode.reset();
            }
        } else {
            // Photos failed: the pass does not end as if all went well.
            resultError = m_snap.lastError;
        }
    }

    if (m_snap.pending == 0 || m_passSuccess) {
        m_snap.stuckSince.reset();
    } else {
        bool stuck;
        if (stopped) {
            const UploaderState s = *m_stopState;
            stuck = s != UploaderState::noKey && s != UploaderState::deviceLimit && s != UploaderState::deviceRevoked;
        } else {
            stuck = !m_passErrors.isEmpty() || m_snap.state == UploaderState::quotaBytes;
        }
        if (stuck && !m_snap.stuckSince)
            m_snap.stuckSince = started;
    }
    if (m_passUploaded >= 1)
        log(QStringLiteral("⬆ ส่งแล้ว ") + QString::number(m_passUploaded) + QStringLiteral(" รูป"));
    m_snap.lastPassAt = now();
    publish();
    co_return PassResult{m_passUploaded, resultError, m_snap};
}
