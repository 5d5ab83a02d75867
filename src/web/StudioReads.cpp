/*
 * Reads the studio record and turns the answer into shared state. refresh() checks for a key, asks
 * the web and hands the outcome to apply(), refuseKey() or handleError(). These write to
 * StudioStanding, which due() reads back when it judges whether another read is needed. The
 * uploader follows through its gate: a state closes it for that reason, nullopt opens it. An empty
 * result from a TaskOwner wait means the future was cancelled or gave no value.
 */
#include "web/StudioReads.h"

#include "core/DeviceIdentity.h"
#include "core/DevicePrev.h"
#include "platform/SettingsStore.h"
#include "web/MeResult.h"
#include "web/NetDiagnosis.h"
#include "web/PDPA.h"
#include "web/SnapshotPublication.h"
#include "web/StudioKeyStore.h"
#include "web/StudioReadDue.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/WebAPI.h"
#include "web/WebRuntimeEnv.h"
#include "web/WebUploader.h"

namespace {

const QString kPdpaLocalVersion = QStringLiteral("pdpaLocalVersion");

} // namespace

StudioReads::StudioReads(const WebRuntimeEnv& env, WebAPI& api, StudioKeyStore& keyStore, WebUploader& uploader,
                         StudioStanding& standing, SnapshotPublication& publication, NetDiagnosis& net,
                         TaskOwner& tasks, const DeviceIdentity& device, DevicePrev& devicePrev, Log log, Idle idle,
                         Answered answered)
    : m_env(env)
    , m_api(api)
    , m_keyStore(keyStore)
    , m_uploader(uploader)
    , m_standing(standing)
    , m_publication(publication)
    , m_net(net)
    , m_tasks(tasks)
    , m_device(device)
    , m_devicePrev(devicePrev)
    , m_log(std::move(log))
    , m_idle(std::move(idle))
    , m_answered(std::move(answered))
{
}

// Only gathers facts; m_schedule takes the decision. `now` is a copy because the coroutine may
// suspend on the key hash before using it.
QCoro::Task<bool> StudioReads::due(QDateTime now)
{
    StudioReadDue d;
    d.badKey = m_standing.badKey();
    if (m_standing.badKey()) {
        // The outer optional belongs to the wait, the inner one to the API; both kinds of empty
        // flatten to nullopt. Two empty hashes compare equal and so count as the same key.
        QCoro::Task<std::optional<std::optional<size_t>>> hashing = m_tasks.valueOf(m_api.keyHash());
        const std::optional<std::optional<size_t>> hash = co_await hashing;
        d.sameBadKey = hash.value_or(std::nullopt) == m_standing.badKeyHash();
    }
    const std::optional<StudioInfo>& studio = m_standing.studio();
    d.oldWeb = m_standing.webGeneration() == WebGeneration::old;
    // An active studio is still not steady while its device is blocked, its agreement blocks
    // writes or the uploader's published state reports such a block.
    d.steady = studio && studio->status == StudioStatus::active && studio->appState != VersionState::belowMin
        && !m_standing.writeBlocked(m_publication.snapshot().state);
    d.idle = m_idle(now);
    co_return m_schedule.due(now, d);
}

QCoro::Task<void> StudioReads::refresh()
{
    QCoro::Task<std::optional<bool>> asking = m_tasks.valueOf(m_api.hasKey());
    const std::optional<bool> hasKey = co_await asking;
    // A cancelled wait counts as no key. This path returns before the schedule is told of a read,
    // since none was sent.
    if (!hasKey.value_or(false)) {
        QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(UploaderState::noKey));
        co_await gating;
        co_return;
    }
    const double started = m_env.uptime();
    QCoro::Task<std::optional<ApiResult<MeResult>>> reading = m_tasks.valueOf(m_api.me());
    const std::optional<ApiResult<MeResult>> result = co_await reading;
    // Recorded before the outcome is examined, so failures count as ended reads too. The duration
    // is in milliseconds: uptime 10.0 to 11.25 gives 1250.
    m_schedule.ended(m_env.clock(), int((m_env.uptime() - started) * 1000));
    if (!result)
        co_return; // the client is going away
    if (!result->ok()) {
        m_schedule.setOK(false);
        QCoro::Task<void> handling = handleError(result->error());
        co_await handling;
    } else if (const auto* info = std::get_if<StudioInfo>(&result->value())) {
        // setOK(true) is left to apply(), which must first see whether the previous read had
        // failed.
        QCoro::Task<void> applying = apply(*info);
        co_await applying;
    } else if (std::holds_alternative<OwnerInfo>(result->value())) {
        // An administrator's key is no studio key: it leaves the storage.
        m_schedule.setOK(true);
        m_standing.setNetIssue(std::nullopt);
        // The result of clearing is not looked at: the key is refused whether or not the storage
        // reported success.
        QCoro::Task<std::optional<bool>> clearing = m_tasks.valueOf(m_keyStore.clear());
        co_await clearing;
        QCoro::Task<void> refusing = refuseKey();
        co_await refusing;
    } else {
        // The web did answer, so there is no network issue, but the answer holds neither kind of
        // record and is taken as the old web's.
        m_schedule.setOK(false);
        m_standing.setNetIssue(std::nullopt);
        m_standing.setWebGeneration(WebGeneration::old);
        QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(UploaderState::webNotReady));
        co_await gating;
    }
}

// Takes its own copy because the record is amended below and must outlive the waits. The standing
// is updated before the uploader, and the uploader before its snapshot is published.
QCoro::Task<void> StudioReads::apply(StudioInfo info)
{
    // Taken before setOK(true) overwrites it; the last step needs the earlier value. wasBadKey is
    // saved ahead of clearBadKey() for the same reason.
    const bool silentUntilNow = !m_schedule.lastOK();
    m_schedule.setOK(true);
    m_standing.setNetIssue(std::nullopt);
    const bool wasBadKey = m_standing.badKey();
    m_standing.clearBadKey();
    m_standing.setCodeOK(true);
    m_standing.setWebGeneration(WebGeneration::new_);

    // The agreement accepted on this machine is handed to the web.
    const std::optional<QString> localVersion = m_env.defaults->string(kPdpaLocalVersion);
    // All three versions must agree: accepted here, current on the web and carried by this app.
    // With "3" accepted here and "4" current on the web, nothing is sent and the agreement stays
    // required.
    if (info.pdpaRequired && localVersion == info.pdpaCurrent && info.pdpaCurrent == PDPA::appVersion()) {
        const QString version = PDPA::appVersion();
        QCoro::Task<std::optional<ApiResult<void>>> accepting = m_tasks.valueOf(m_api.pdpaAccept(version));
        const std::optional<ApiResult<void>> accepted = co_await accepting;
        if (accepted && accepted->ok()) {
            // Amending the copy lets the steps below see the acceptance without another read. If
            // the call fails, pdpaRequired stays true and the next applied record tries again.
            info.pdpaRequired = false;
            info.pdpaVersion = version;
            info.pdpaAcceptedAt = m_env.clock().toUTC().toString(Qt::ISODate);
            m_log(QStringLiteral("✓ ยอมรับข้อตกลงฉบับ ") + version + QStringLiteral(" แล้ว"));
        }
    }

    // The web knows this machine by its hardware-derived identifier now.
    if (info.device && info.device->allowed && m_device.id.startsWith(QLatin1String("mac2-"))) {
        if (m_env.defaults->string(DeviceIdentity::registeredKey) != m_device.id)
            m_env.defaults->setValue(DeviceIdentity::registeredKey, m_device.id);
        // The previous identifier is given up only after the web allows this device. Clearing it
        // also keeps the message from being logged for later records; `prev` is a copy and
        // outlives the clearing.
        if (const std::optional<QString> prev = m_devicePrev.get()) {
            m_devicePrev.clear();
            m_log(QStringLiteral("✓ เว็บรู้จักเครื่องนี้ด้วยเลขเครื่องใหม่แล้ว (") + m_device.id + QStringLiteral(" แทน ") + *prev
                  + QStringLiteral(")"));
        }
    }

    // Must be a copy: studio() returns a reference to the member that setStudio() replaces.
    const std::optional<StudioInfo> old = m_standing.studio();
    m_standing.setStudio(info);
    QCoro::Task<void> opening = m_tasks.whenDone(m_uploader.setGate(std::nullopt));
    co_await opening;
    QCoro::Task<void> telling = m_tasks.whenDone(m_uploader.studioChanged(info));
    co_await telling;
    // A record arriving after a refusal means the key works now, so the uploader is told as if the
    // key had changed.
    if (wasBadKey) {
        QCoro::Task<void> forgetting = m_tasks.whenDone(m_uploader.keyChanged());
        co_await forgetting;
    }

    if (StudioStanding::deviceBlocked(info)) {
        const StudioDevice& now = *info.device;
        // old->device may be read because deviceBlocked(old) has already checked the record and
        // its device. A repeated block with the same reason is not logged again; a change of
        // reason is.
        const bool same = StudioStanding::deviceBlocked(old) && old->device->reason == now.reason;
        if (!same) {
            // Built only for its Thai text. A reason other than "revoked" is worded as the device
            // limit.
            ApiError e;
            e.status = 403;
            e.code = now.reason == QLatin1String("revoked") ? ApiCode::device_revoked : ApiCode::device_limit;
            e.max = now.max;
            m_log(QStringLiteral("⚠ ") + e.thai());
        }
    } else if (StudioStanding::deviceBlocked(old)) {
        m_log(QStringLiteral("✓ เครื่องนี้ส่งรูปได้แล้ว"));
    }

    // Read after the gate and record have reached the uploader, so the published snapshot is not
    // one from before them.
    QCoro::Task<std::optional<UploaderSnapshot>> reading = m_tasks.valueOf(m_uploader.snapshot());
    const std::optional<UploaderSnapshot> snap = co_await reading;
    if (snap)
        m_publication.set(*snap);
    // Comes last, so the callback finds the record, gate and snapshot already updated.
    if (silentUntilNow && m_answered)
        m_answered();
}

QCoro::Task<void> StudioReads::refuseKey()
{
    // Checked before the flag is set, so repeated refusals of a key log only once.
    if (!m_standing.badKey())
        m_log(QStringLiteral("⚠ ") + ApiCodes::thai(ApiCode::unauthorized));
    m_standing.refuseKey();
    m_standing.setCodeOK(false);
    m_keyStore.forgetMemory();
    QCoro::Task<std::optional<std::optional<size_t>>> hashing = m_tasks.valueOf(m_api.keyHash());
    const std::optional<std::optional<size_t>> hash = co_await hashing;
    // due() compares the current key's hash with this one. The refusal itself is already in force
    // while the hash is awaited.
    m_standing.setBadKeyHash(hash.value_or(std::nullopt));
    // No gate here: the next pass imposes badKey through desiredGate.
    QCoro::Task<void> opening = m_tasks.whenDone(m_uploader.setGate(std::nullopt));
    co_await opening;
}

// refresh() has already marked the read as failed; this adds only what the particular error calls
// for.
QCoro::Task<void> StudioReads::handleError(ApiError error)
{
    switch (error.code) {
    case ApiCode::unauthorized: {
        if (error.status != 401)
            co_return; // no key was sent
        // A 401 alone does not condemn the key, because the old web gives one too. The web's
        // generation decides.
        QCoro::Task<std::optional<WebGeneration>> reading = m_tasks.valueOf(m_api.webGeneration());
        const std::optional<WebGeneration> read = co_await reading;
        const WebGeneration generation = read.value_or(WebGeneration::unknown);
        if (generation == WebGeneration::new_) {
            m_standing.setWebGeneration(WebGeneration::new_);
            QCoro::Task<void> refusing = refuseKey();
            co_await refusing;
        } else if (generation == WebGeneration::old) {
            // The old web has no studio read: the key is not to blame.
            m_standing.setWebGeneration(WebGeneration::old);
            QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(UploaderState::webNotReady));
            co_await gating;
        } else {
            // With the generation unknown there is no verdict: the key, its standing and the gate
            // stay as they are.
            m_schedule.dropWish();
        }
        co_return;
    }
    case ApiCode::too_many:
        // Ten minutes: a refusal at 12:00 backs off until 12:10.
        m_schedule.backOffUntil(m_env.clock().addSecs(600));
        co_return;
    case ApiCode::captive:
    case ApiCode::offline: {
        // The error code supplies the fallback for the diagnosis. An empty diagnosis clears the
        // network issue.
        const UploaderState fallback = error.code == ApiCode::captive ? UploaderState::captive : UploaderState::offline;
        QCoro::Task<std::optional<UploaderState>> diagnosing = m_net.classify(fallback);
        const std::optional<UploaderState> diagnosed = co_await diagnosing;
        m_standing.setNetIssue(diagnosed);
        co_return;
    }
    case ApiCode::timeout:
        // A timeout counts as offline directly, without a diagnosis.
        m_standing.setNetIssue(UploaderState::offline);
        co_return;
    default:
        co_return;
    }
}
