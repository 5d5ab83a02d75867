/*
 * Runs one upload pass and deals with its consequences. run() sets the uploader's gate, starts the
 * pass and reports a summary through done once afterPass() has finished. afterPass() publishes the
 * snapshot, moves new log lines and jobs to the engine and event list, and lets the gate state
 * decide on key, terms and studio reads. A network failure is then diagnosed with the probe, which
 * can correct the published state. Requests for a studio read are collected on the way and
 * answered by one tick at the end.
 */
#include "web/GatedPassRunner.h"

#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/KeepAwake.h"
#include "web/NetDiagnosis.h"
#include "web/PDPA.h"
#include "web/SnapshotPublication.h"
#include "web/StudioKeyStore.h"
#include "web/StudioReadSchedule.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/WebAPI.h"
#include "web/WebEventList.h"
#include "web/WebRuntimeEnv.h"
#include "web/WebUploader.h"

GatedPassRunner::GatedPassRunner(WebUploader& uploader, WebAPI& api, StudioKeyStore& keyStore,
                                 StudioStanding& standing, StudioReadSchedule& reads, NetDiagnosis& net,
                                 SnapshotPublication& publication, KeepAwake& keepAwake, SyncEngine& engine,
                                 const WebRuntimeEnv& env, TaskOwner& tasks, Cloud cloud, Tick tick,
                                 QObject* parent)
    : QObject(parent)
    , m_uploader(uploader)
    , m_api(api)
    , m_keyStore(keyStore)
    , m_standing(standing)
    , m_reads(reads)
    , m_net(net)
    , m_publication(publication)
    , m_keepAwake(keepAwake)
    , m_engine(engine)
    , m_env(env)
    , m_tasks(tasks)
    , m_cloud(std::move(cloud))
    , m_tick(std::move(tick))
{
}

QCoro::Task<void> GatedPassRunner::run(PassRequest request, std::stop_token stop,
                                       std::function<void(WebPassSummary)> done)
{
    if (request.full)
        m_reads.want();
    // The gate must be in place before the pass starts, so the pass works under the current
    // standing.
    QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(m_standing.desiredGate()));
    co_await gating;
    // The record is taken after the wait, so a change made during it still reaches the pass.
    request.studio = m_standing.studio();
    QCoro::Task<std::optional<PassResult>> passing = m_tasks.valueOf(m_uploader.pass(request, stop));
    const std::optional<PassResult> result = co_await passing;
    // done is called even without a result, with an empty summary, so the caller is not left
    // waiting.
    if (!result) {
        done(WebPassSummary{});
        co_return;
    }
    // The caller hears of the end only after the follow-up, when the log, jobs and final state are
    // in place.
    QCoro::Task<void> digesting = afterPass(*result);
    co_await digesting;
    done(WebPassSummary{result->uploaded, result->error});
}

QCoro::Task<void> GatedPassRunner::afterPass(PassResult result)
{
    // The snapshot is shown at once; the diagnosis below may take time and replaces it if the
    // state turns out different.
    m_publication.set(result.snapshot);

    QCoro::Task<std::optional<QStringList>> logging = m_tasks.valueOf(m_uploader.takeNewLog());
    const std::optional<QStringList> newLog = co_await logging;
    const QStringList lines = newLog.value_or(QStringList());
    // The prefix makes the text comparable with the uploader's own log line for the same error,
    // which is then left out as a duplicate.
    const QString passError = result.error.isEmpty() ? QString() : QStringLiteral("⚠ ") + result.error;
    for (const QString& line : lines) {
        // The controller words the sent count and the pass error itself.
        if (line.startsWith(QStringLiteral("⬆ ส่งแล้ว")) || (!passError.isEmpty() && line == passError))
            continue;
        m_engine.appendLog(line);
    }

    QCoro::Task<std::optional<QList<NewJob>>> learning = m_tasks.valueOf(m_uploader.takeNewJobs());
    const std::optional<QList<NewJob>> newJobs = co_await learning;
    const QList<NewJob> jobs = newJobs.value_or(QList<NewJob>());
    for (const NewJob& job : jobs) {
        // The signal goes out before the list is looked up, so its receivers learn of the job even
        // when there is no event list.
        emit jobLearned(job.meta, job.created);
        WebEventList* cloud = m_cloud();
        if (!cloud)
            continue;
        // An unchanged record is not stored again; names differing only in Unicode composition
        // count as unchanged.
        if (cloud->meta(job.meta.code) != job.meta)
            cloud->storeMeta(job.meta);
        if (job.created) {
            cloud->setCreated(job.meta);
            if (m_engine.notify())
                cloud->notify(QStringLiteral("สร้าง QR ให้งานใหม่แล้ว: ") + job.meta.folder);
        }
    }

    // Read before passEnded() receives the new state, since the log decision below needs the state
    // before this pass.
    const UploaderState previous = m_gate.lastState();
    const UploaderState state = result.snapshot.state;
    const PassFollowUp follow = m_gate.passEnded(state, m_standing.studio(), m_standing.badKey());
    if (follow.forgetKey)
        m_keyStore.forgetMemory();
    if (follow.wantRead)
        m_reads.want();
    if (follow.termsRequired)
        termsRequired();

    // A photo that got through proves the connection works, so an earlier network issue is
    // cleared.
    if (result.uploaded > 0)
        m_standing.setNetIssue(std::nullopt);
    m_keepAwake.step(m_env.clock());

    const std::optional<QUrl> probe = m_api.config().captiveProbe;
    // Only these two states are worth a diagnosis, and only when a probe address is configured;
    // otherwise the state stands as the pass reported it.
    if ((state == UploaderState::captive || state == UploaderState::offline) && probe) {
        QCoro::Task<std::optional<UploaderState>> diagnosing = m_net.classify(state);
        const std::optional<UploaderState> found = co_await diagnosing;
        // The open internet answers: the web itself failed, not the network.
        const UploaderState actual = found.value_or(UploaderState::backoff);
        // The uploader still holds the first judgement, so it is corrected and its snapshot read
        // again before being published.
        if (actual != state) {
            QCoro::Task<void> telling = m_tasks.whenDone(m_uploader.reclassifyNet(actual));
            co_await telling;
            QCoro::Task<std::optional<UploaderSnapshot>> reading = m_tasks.valueOf(m_uploader.snapshot());
            const std::optional<UploaderSnapshot> snap = co_await reading;
            if (snap)
                m_publication.set(*snap);
        }
        // Compared with the state before the pass, not the one it reported: if the last state was
        // backoff and an offline report is again diagnosed as backoff, the line is not repeated. A
        // confirmed offline state adds no line.
        if (actual != previous) {
            if (!found)
                m_engine.appendLog(QStringLiteral("· เน็ตออกได้ปกติ (") + probe->host() + QStringLiteral(" ตอบ Success) — เว็บตอบกลับไม่ใช่ข้อมูล ลองใหม่เอง"));
            else if (*found == UploaderState::captive)
                m_engine.appendLog(QStringLiteral("· เน็ตถูกพาไปหน้าล็อกอิน Wi‑Fi — เปิดเบราว์เซอร์ล็อกอินก่อน"));
        }
        // The gate gets the diagnosed state, as passEnded() was given only the reported one.
        m_gate.settle(actual);
    }

    // Checked last, so one tick serves a full request, the gate's follow-up and the terms alike.
    if (m_reads.wanted())
        m_tick();
}

// A studio read is wanted in either case. If the stored version equals the app's, nothing else
// happens; otherwise the terms message is logged and both stored values are removed.
void GatedPassRunner::termsRequired()
{
    m_reads.want();
    if (m_env.defaults->string(QStringLiteral("pdpaLocalVersion")) == PDPA::appVersion())
        return;
    m_engine.appendLog(QStringLiteral("⚠ ") + ApiCodes::thai(ApiCode::terms_required));
    m_env.defaults->remove(QStringLiteral("pdpaLocalVersion"));
    m_env.defaults->remove(QStringLiteral("onboardingDone"));
}
