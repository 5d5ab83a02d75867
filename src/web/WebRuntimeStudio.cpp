// A fresh studio record and what it changes; a refused key; the failures of
// the studio read; the captive-portal diagnosis.
#include "web/WebRuntime.h"

#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/PDPA.h"
#include "web/StudioKeyStore.h"
#include "web/StudioNotifications.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

namespace {

const QString kPdpaLocalVersion = QStringLiteral("pdpaLocalVersion");

// No record, or a record without a device, counts as not blocked.
bool deviceBlocked(const std::optional<StudioInfo>& studio)
{
    return studio && studio->device && studio->device->blocked();
}

} // namespace

// Takes in a good studio read: clears the bad-key marks, settles the agreement and the device
// identifier, stores the record, and only then opens the gate and informs the uploader. The info
// parameter is a copy, amended on the way.
QCoro::Task<void> WebRuntime::applyStudio(StudioInfo info)
{
    // Must be read before the next line clears the flag; it decides further down whether the
    // uploader is told of a new key.
    const bool wasBadKey = m_f.badKey;
    assign(m_f.badKey, false, &WebRuntime::badKeyChanged);
    m_f.badKeyHash.reset();
    assign(m_f.codeOK, true, &WebRuntime::codeOKChanged);
    setWebGeneration(WebGeneration::new_);

    // The agreement accepted on this machine is handed to the web.
    const std::optional<QString> localVersion = m_env.defaults->string(kPdpaLocalVersion);
    // Sent only when the version accepted here, the web's current version and the app's own
    // version all agree. If the web has moved on to a newer agreement, the old acceptance is not
    // passed off as consent to it.
    if (info.pdpaRequired && localVersion == info.pdpaCurrent && info.pdpaCurrent == PDPA::appVersion()) {
        const QString version = PDPA::appVersion();
        QCoro::Task<std::optional<ApiResult<void>>> accepting = got(m_api->pdpaAccept(version));
        const std::optional<ApiResult<void>> accepted = co_await accepting;
        if (accepted && accepted->ok()) {
            // The record is amended by hand, so the code below sees the acceptance without another
            // read. If the request fails, the record keeps saying the agreement is required.
            info.pdpaRequired = false;
            info.pdpaVersion = version;
            info.pdpaAcceptedAt = m_env.clock().toUTC().toString(Qt::ISODate);
            log(QStringLiteral("✓ ยอมรับข้อตกลงฉบับ ") + version + QStringLiteral(" แล้ว"));
        }
    }

    // The web knows this machine by its hardware-derived identifier now.
    if (info.device && info.device->allowed && m_device.id.startsWith(QLatin1String("mac2-"))) {
        if (m_env.defaults->string(DeviceIdentity::registeredKey) != m_device.id)
            m_env.defaults->setValue(DeviceIdentity::registeredKey, m_device.id);
        // Clearing the previous identifier here means the replacement is logged once and not on
        // each later read.
        if (const std::optional<QString> prev = m_devicePrev.get()) {
            m_devicePrev.clear();
            log(QStringLiteral("✓ เว็บรู้จักเครื่องนี้ด้วยเลขเครื่องใหม่แล้ว (") + m_device.id + QStringLiteral(" แทน ") + *prev
                + QStringLiteral(")"));
        }
    }

    // Kept because setStudio replaces m_studio, and the device messages below compare the old
    // record with the new one.
    const std::optional<StudioInfo> old = m_studio;
    setStudio(info);
    // The record is already stored, so a pass that gets through its gate step during these waits
    // picks up the new studio.
    QCoro::Task<void> opening = finished(m_uploader->setGate(std::nullopt));
    co_await opening;
    QCoro::Task<void> telling = finished(m_uploader->studioChanged(info));
    co_await telling;
    if (wasBadKey) {
        // Needed only after a refused key; ordinary repeat reads do not report a key change.
        QCoro::Task<void> forgetting = finished(m_uploader->keyChanged());
        co_await forgetting;
    }

    if (deviceBlocked(info)) {
        const StudioDevice& now = *info.device;
        // The same block for the same reason is logged once. A change of reason, or a new block,
        // is logged again.
        const bool same = deviceBlocked(old) && old->device->reason == now.reason;
        if (!same) {
            // No request failed here: the error is built only to borrow its wording. "revoked"
            // gives device_revoked, and any other reason gives device_limit, with the record's
            // maximum filled in.
            ApiError e;
            e.status = 403;
            e.code = now.reason == QLatin1String("revoked") ? ApiCode::device_revoked : ApiCode::device_limit;
            e.max = now.max;
            log(QStringLiteral("⚠ ") + e.thai());
        }
    } else if (deviceBlocked(old)) {
        log(QStringLiteral("✓ เครื่องนี้ส่งรูปได้แล้ว"));
    }

    // Read again because the gate and studio calls above can change the uploader's state.
    QCoro::Task<std::optional<UploaderSnapshot>> reading = got(m_uploader->snapshot());
    const std::optional<UploaderSnapshot> snap = co_await reading;
    if (snap)
        setSnapshot(*snap);
}

// An equal record is ignored altogether: no saving and no signals. Otherwise the field and the
// saved copy are updated before the signal and the notice, so listeners find the new record in
// place.
void WebRuntime::setStudio(const std::optional<StudioInfo>& info)
{
    if (info == m_studio)
        return;
    const std::optional<StudioStatus> oldStatus = m_studio ? std::optional(m_studio->status) : std::nullopt;
    // Compared as optionals, so the first record and the loss of one both count as a change; only
    // a change to an existing record is logged.
    const bool statusChanged = oldStatus != (info ? std::optional(info->status) : std::nullopt);
    m_studio = info;
    if (info)
        info->save(*m_env.defaults);
    else
        m_env.defaults->remove(QStringLiteral("studioInfo"));
    if (statusChanged && info)
        log(QStringLiteral("สตูดิโอ: ") + info->name + QStringLiteral(" · ") + info->statusThai());
    emit studioChanged();
    m_notices.post(StudioNotifications::vorbelStudioChanged);
}

void WebRuntime::setWebGeneration(WebGeneration generation)
{
    if (generation == m_webGeneration)
        return;
    m_webGeneration = generation;
    emit webGenerationChanged();
}

// Marks the current key as refused and remembers its hash, so that shouldRefreshMe can later tell
// whether the same key is still in use.
QCoro::Task<void> WebRuntime::setBadKey()
{
    // Tested before the flag is set, so repeated refusals of a key are logged only once.
    if (!m_f.badKey)
        log(QStringLiteral("⚠ ") + ApiCodes::thai(ApiCode::unauthorized));
    assign(m_f.badKey, true, &WebRuntime::badKeyChanged);
    assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
    m_keyStore->forgetMemory();
    QCoro::Task<std::optional<std::optional<size_t>>> hashing = got(m_api->keyHash());
    const std::optional<std::optional<size_t>> hash = co_await hashing;
    m_f.badKeyHash = hash.value_or(std::nullopt);
    // No gate here: the next pass imposes badKey through desiredGate.
    QCoro::Task<void> opening = finished(m_uploader->setGate(std::nullopt));
    co_await opening;
}

// Turns a failed studio read into state: a bad key, an old web, a pause or a network issue. Other
// errors change nothing here.
QCoro::Task<void> WebRuntime::handleMeError(ApiError error)
{
    switch (error.code) {
    case ApiCode::unauthorized: {
        if (error.status != 401)
            co_return; // no key was sent
        // A 401 alone does not condemn the key, because an old web without the studio read can
        // give one too. The web's generation is therefore asked for first.
        QCoro::Task<std::optional<WebGeneration>> reading = got(m_api->webGeneration());
        const std::optional<WebGeneration> read = co_await reading;
        const WebGeneration generation = read.value_or(WebGeneration::unknown);
        if (generation == WebGeneration::new_) {
            setWebGeneration(WebGeneration::new_);
            QCoro::Task<void> refusing = setBadKey();
            co_await refusing;
        } else if (generation == WebGeneration::old) {
            // The old web has no studio read: the key is not to blame.
            setWebGeneration(WebGeneration::old);
            QCoro::Task<void> gating = finished(m_uploader->setGate(UploaderState::webNotReady));
            co_await gating;
        } else {
            // The generation could not be told, so neither the key nor the web is blamed; only the
            // pending wish for a read is dropped.
            m_reads.dropWish();
        }
        co_return;
    }
    case ApiCode::too_many:
        // No further read is wanted for 600 s after the web reports too many requests.
        m_reads.backOffUntil(m_env.clock().addSecs(600));
        co_return;
    case ApiCode::captive:
    case ApiCode::offline: {
        const UploaderState fallback = error.code == ApiCode::captive ? UploaderState::captive : UploaderState::offline;
        QCoro::Task<std::optional<UploaderState>> diagnosing = classifyNet(fallback);
        const std::optional<UploaderState> diagnosed = co_await diagnosing;
        // An empty diagnosis clears the issue: the internet answered, so the failure lies with the
        // web.
        assign(m_f.netIssue, diagnosed, &WebRuntime::netIssueChanged);
        co_return;
    }
    case ApiCode::timeout:
        // A timeout counts as offline directly, without a probe.
        assign(m_f.netIssue, std::optional(UploaderState::offline), &WebRuntime::netIssueChanged);
        co_return;
    default:
        co_return;
    }
}

// Returns empty when the open internet answers, captive when the probe got a different answer, and
// offline when it got none. Without a configured probe the caller's own guess comes back
// unchanged.
QCoro::Task<std::optional<UploaderState>> WebRuntime::classifyNet(UploaderState fallback)
{
    if (!m_api->config().captiveProbe)
        co_return fallback;
    const QDateTime now = m_env.clock();
    std::optional<bool> ok;
    // A probe is reused for less than 60000 ms: at 59999 it still counts, at 60000 a new one is
    // made. A negative age, after the clock was set back, also forces a new probe.
    if (m_f.probeCache && m_f.probeCache->at.msecsTo(now) >= 0 && m_f.probeCache->at.msecsTo(now) < 60000) {
        ok = m_f.probeCache->ok;
    } else {
        QCoro::Task<std::optional<std::optional<bool>>> probing = got(m_api->captiveProbeOK());
        const std::optional<std::optional<bool>> answer = co_await probing;
        ok = answer.value_or(std::nullopt);
        // A probe without an answer is cached as well, so repeated failures do not each start
        // another. It is stamped with the time from before the wait.
        m_f.probeCache = WebRuntimeFields::Probe{now, ok};
    }
    if (!ok)
        co_return UploaderState::offline;
    co_return *ok ? std::nullopt : std::optional(UploaderState::captive);
}

// Looks at both sources, because the uploader can meet a block during a pass before the studio
// record shows it.
bool WebRuntime::writeBlocked() const
{
    if (deviceBlocked(m_studio) || (m_studio && m_studio->termsBlocked()))
        return true;
    const UploaderState s = snapshot().state;
    return s == UploaderState::deviceLimit || s == UploaderState::deviceRevoked || s == UploaderState::termsRequired;
}
