// Every upload pass of the auto-send controller: the gate the runtime
// imposes, the pass itself and what its result changes.
#include "web/WebRuntime.h"

#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/PDPA.h"
#include "web/StudioKeyStore.h"
#include "web/WebAPI.h"
#include "web/WebEventList.h"
#include "web/WebUploader.h"

// Works out, from fields on the runtime's side, which state the uploader has to be held in. An
// empty result means no gate, the same value applyStudio and setBadKey pass to open it.
std::optional<UploaderState> WebRuntime::desiredGate() const
{
    return PassGate::gateFor(m_webGeneration, m_f.badKey, m_studio.has_value(), m_f.codeOK, m_f.netIssue);
}

// Packs the arguments into a request but leaves its studio empty: passTask fills that in after the
// gate has been set.
void WebRuntime::runPass(const QStringList& roots, int minAge, int transfers, bool full, std::stop_token stop,
                         std::function<void(WebPassSummary)> done)
{
    PassRequest request;
    request.roots = roots;
    request.minAge = minAge;
    request.transfers = transfers;
    request.full = full;
    launch(passTask(request, stop, std::move(done)));
}

// Calls done on both ways out: with an empty summary when the uploader gives no result, otherwise
// only after afterPass has dealt with the snapshot, the new jobs and the gate.
QCoro::Task<void> WebRuntime::passTask(PassRequest request, std::stop_token stop, std::function<void(WebPassSummary)> done)
{
    if (request.full)
        m_reads.want();
    QCoro::Task<void> gating = finished(m_uploader->setGate(desiredGate()));
    co_await gating;
    // Copied after the wait for the gate, because the studio record can be replaced while this
    // coroutine is suspended.
    request.studio = m_studio;
    QCoro::Task<std::optional<PassResult>> passing = got(m_uploader->pass(request, stop));
    const std::optional<PassResult> result = co_await passing;
    if (!result) {
        done(WebPassSummary{});
        co_return;
    }
    QCoro::Task<void> digesting = afterPass(*result);
    co_await digesting;
    done(WebPassSummary{result->uploaded, result->error});
}

// Digests one pass in a fixed order: snapshot, log, new jobs, gate, keep-awake, network diagnosis.
// powerStep reads the published snapshot, so the snapshot has to be set before it.
QCoro::Task<void> WebRuntime::afterPass(PassResult result)
{
    setSnapshot(result.snapshot);

    QCoro::Task<std::optional<QStringList>> logging = got(m_uploader->takeNewLog());
    const std::optional<QStringList> newLog = co_await logging;
    const QStringList lines = newLog.value_or(QStringList());
    // Built with the same prefix as the log line it is compared with. With no error it stays
    // empty, and the isEmpty test below keeps an empty log line from matching it.
    const QString passError = result.error.isEmpty() ? QString() : QStringLiteral("⚠ ") + result.error;
    for (const QString& line : lines) {
        // The controller words the sent count and the pass error itself.
        if (line.startsWith(QStringLiteral("⬆ ส่งแล้ว")) || (!passError.isEmpty() && line == passError))
            continue;
        log(line);
    }

    QCoro::Task<std::optional<QList<NewJob>>> learning = got(m_uploader->takeNewJobs());
    const std::optional<QList<NewJob>> newJobs = co_await learning;
    const QList<NewJob> jobs = newJobs.value_or(QList<NewJob>());
    for (const NewJob& job : jobs) {
        // Emitted for each job even without a cloud object; only the storing, the QR step and the
        // notice need that object.
        emit jobLearned(job.meta, job.created);
        if (!m_cloudObject)
            continue;
        if (m_cloud->meta(job.meta.code) != job.meta)
            m_cloud->storeMeta(job.meta);
        if (job.created) {
            m_cloud->setCreated(job.meta);
            if (m_engine.notify())
                m_cloud->notify(QStringLiteral("สร้าง QR ให้งานใหม่แล้ว: ") + job.meta.folder);
        }
    }

    // Must be read before passEnded gets the new state: the network messages below are logged only
    // when the diagnosed state differs from this one.
    const UploaderState previous = m_gate.lastState();
    const UploaderState state = result.snapshot.state;
    const PassFollowUp follow = m_gate.passEnded(state, m_studio, m_f.badKey);
    if (follow.forgetKey)
        m_keyStore->forgetMemory();
    if (follow.wantRead)
        m_reads.want();
    if (follow.termsRequired)
        termsRequired();

    // A photo that got through proves the network works, so an earlier network issue is cleared.
    if (result.uploaded > 0)
        assign(m_f.netIssue, {}, &WebRuntime::netIssueChanged);
    powerStep(m_env.clock());

    const std::optional<QUrl> probe = m_api->config().captiveProbe;
    if ((state == UploaderState::captive || state == UploaderState::offline) && probe) {
        QCoro::Task<std::optional<UploaderState>> diagnosing = classifyNet(state);
        // An empty diagnosis means the probe was answered. Example: the pass ended offline and the
        // probe succeeds, so found is empty, actual becomes backoff, the uploader is told, and its
        // snapshot is read again so that the published state agrees.
        const std::optional<UploaderState> found = co_await diagnosing;
        // The open internet answers: the web itself failed, not the network.
        const UploaderState actual = found.value_or(UploaderState::backoff);
        if (actual != state) {
            QCoro::Task<void> telling = finished(m_uploader->reclassifyNet(actual));
            co_await telling;
            QCoro::Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
            const std::optional<UploaderSnapshot> snap = co_await reading;
            if (snap)
                setSnapshot(*snap);
        }
        // A diagnosis of plain offline logs nothing here; only an open network and a captive one
        // have a message.
        if (actual != previous) {
            if (!found)
                log(QStringLiteral("· เน็ตออกได้ปกติ (") + probe->host() + QStringLiteral(" ตอบ Success) — เว็บตอบกลับไม่ใช่ข้อมูล ลองใหม่เอง"));
            else if (*found == UploaderState::captive)
                log(QStringLiteral("· เน็ตถูกพาไปหน้าล็อกอิน Wi‑Fi — เปิด Safari ล็อกอินก่อน"));
        }
        m_gate.settle(actual);
    }

    // Serves a wish for a studio read, whether from a full pass, the gate's follow-up or
    // termsRequired, without waiting for the next timed tick.
    if (m_reads.wanted())
        tick();
}

// Always asks for a studio read. If this machine has already accepted the version the app carries,
// it stops there, since applyStudio can hand that acceptance to the web; otherwise the local marks
// are removed.
void WebRuntime::termsRequired()
{
    m_reads.want();
    if (m_env.defaults->string(QStringLiteral("pdpaLocalVersion")) == PDPA::appVersion())
        return;
    log(QStringLiteral("⚠ ") + ApiCodes::thai(ApiCode::terms_required));
    m_env.defaults->remove(QStringLiteral("pdpaLocalVersion"));
    m_env.defaults->remove(QStringLiteral("onboardingDone"));
}

// Answers at once with the published count and queues a recount, so the caller may get a slightly
// old number. The recount runs from the event queue, never inside this const call. The flag is
// tested again there because several calls can queue before the first recount starts: three quick
// calls queue three checks, and those that find a recount running do nothing.
int WebRuntime::pendingCount() const
{
    if (!m_f.pendingRefreshing) {
        auto* self = const_cast<WebRuntime*>(this);
        QMetaObject::invokeMethod(self, [self] {
            if (!self->m_f.pendingRefreshing)
                self->launch(self->refreshPending());
        }, Qt::QueuedConnection);
    }
    return snapshot().pending;
}
