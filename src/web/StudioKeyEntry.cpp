/*
 * Takes a typed invite key through checking, storing and confirming, and undoes it all on log-out.
 * submit() normalises the text and launches check(), which asks the web about the key through a
 * short-lived client and then either refuses it or hands key and answer to store(). store() writes
 * the key first and only then touches the uploader and the studio's standing, so a failed write
 * returns before any of that. The coroutines wait through the TaskOwner, while logout() chains
 * callbacks.
 */
#include "web/StudioKeyEntry.h"

#include "core/WhenReady.h"
#include "platform/SettingsStore.h"
#include "web/InviteCode.h"
#include "web/PDPA.h"
#include "web/StudioKeyStore.h"
#include "web/StudioNotifications.h"
#include "web/StudioReads.h"
#include "web/StudioStanding.h"
#include "web/TaskOwner.h"
#include "web/WebAPI.h"
#include "web/WebRuntimeEnv.h"
#include "web/WebUploader.h"

#include <QPromise>

namespace {

const QString kOnboardingDone = QStringLiteral("onboardingDone");
const QString kLoginItemSet = QStringLiteral("loginItemSet");

} // namespace

StudioKeyEntry::StudioKeyEntry(const WebRuntimeEnv& env, WebAPI& api, StudioKeyStore& keyStore, WebUploader& uploader,
                               StudioStanding& standing, StudioReads& reads, StudioNotifications& notices,
                               TaskOwner& tasks, Log log, QObject* parent)
    : QObject(parent)
    , m_env(env)
    , m_api(api)
    , m_keyStore(keyStore)
    , m_uploader(uploader)
    , m_standing(standing)
    , m_reads(reads)
    , m_notices(notices)
    , m_tasks(tasks)
    , m_log(std::move(log))
{
}

QFuture<ApiResult<StudioInfo>> StudioKeyEntry::submit(const QString& text)
{
    const std::optional<QString> key = InviteCode::normalize(text);
    // Malformed text never reaches the web: the caller gets a finished future with the format
    // error, and setupChanged() stays silent.
    if (!key)
        return QtFuture::makeReadyFuture(ApiResult<StudioInfo>(ApiError::keyFormat()));
    return m_tasks.launch(check(*key));
}

QCoro::Task<ApiResult<StudioInfo>> StudioKeyEntry::check(QString key)
{
    // A client of its own that sends the typed key; the stored key is untouched.
    WebAPI checker(m_api.config(), [key] { return QtFuture::makeReadyFuture(std::optional<QString>(key)); });
    QCoro::Task<std::optional<ApiResult<MeResult>>> reading = m_tasks.valueOf(checker.me());
    const std::optional<ApiResult<MeResult>> read = co_await reading;
    // Recorded whatever the answer was, so even a failed check holds a wanted read back until 15 s
    // from here.
    m_reads.schedule().readOutside(m_env.clock());
    // When the wait yields nothing, the answer becomes an `unexpected` error. That is none of the
    // refusals below, so the key still goes on to store().
    const ApiResult<MeResult> answer = read.value_or(ApiResult<MeResult>(ApiError::local(ApiCode::unexpected, {})));

    std::optional<ApiError> refused;
    if (answer.ok() && std::holds_alternative<OwnerInfo>(answer.value())) {
        refused = ApiError::keyOwner();
    } else if (!answer.ok() && answer.error().code == ApiCode::too_many) {
        // 600 s stays under the 660 s above which StudioReadDue ignores a back-off, so this one
        // does hold the scheduled reads.
        m_reads.schedule().backOffUntil(m_env.clock().addSecs(600));
        refused = answer.error();
    } else if (!answer.ok() && answer.error().code == ApiCode::unauthorized) {
        QCoro::Task<std::optional<WebGeneration>> asking = m_tasks.valueOf(m_api.webGeneration());
        // `unauthorized` alone does not tell a wrong key from a web that cannot check one, hence
        // the second question. Only a standing that reads `old` afterwards lets the key through.
        const std::optional<WebGeneration> generation = co_await asking;
        m_standing.setWebGeneration(generation.value_or(WebGeneration::unknown));
        // The old web cannot check a key: it is stored and confirmed later.
        if (m_standing.webGeneration() != WebGeneration::old)
            refused = answer.error();
    }
    // keyNotSaved only fills the variable here; without a refusal, store() supplies the real
    // result.
    ApiResult<StudioInfo> result = refused ? ApiResult<StudioInfo>(*refused) : ApiResult<StudioInfo>(ApiError::keyNotSaved());
    if (refused) {
        m_standing.setCodeOK(false);
    } else {
        QCoro::Task<ApiResult<StudioInfo>> storing = store(key, answer);
        result = co_await storing;
    }
    emit setupChanged();
    co_return result;
}

QCoro::Task<ApiResult<StudioInfo>> StudioKeyEntry::store(QString key, ApiResult<MeResult> answer)
{
    QCoro::Task<std::optional<bool>> saving = m_tasks.valueOf(m_keyStore.save(key));
    const std::optional<bool> saved = co_await saving;
    // No value counts the same as false: the key is taken as not written.
    if (!saved.value_or(false))
        co_return ApiResult<StudioInfo>(ApiError::keyNotSaved());

    m_notices.post(StudioNotifications::vorbelKeyChanged);
    m_standing.clearBadKey();
    // check() refuses a key answered with too_many, so the back-off ended here was not set by this
    // check.
    m_reads.schedule().endBackOff();
    QCoro::Task<void> forgetting = m_tasks.whenDone(m_uploader.keyChanged());
    // The uploader is done with the key change before a record or a gate follows.
    co_await forgetting;

    if (answer.ok()) {
        if (const auto* info = std::get_if<StudioInfo>(&answer.value())) {
            QCoro::Task<void> applying = m_reads.apply(*info);
            co_await applying;
            // Returns the record as the standing holds it after apply(), or the web's own answer
            // when the standing has none.
            co_return ApiResult<StudioInfo>(m_standing.studio().value_or(*info));
        }
        // The old web has no studio read at all.
        m_standing.setWebGeneration(WebGeneration::old);
        // An OwnerInfo cannot get here, because check() refuses it first.
        m_standing.setCodeOK(false);
        QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(UploaderState::webNotReady));
        co_await gating;
        co_return ApiResult<StudioInfo>(ApiError::oldWeb());
    }

    // The key is stored by now; the error is still returned so that the caller can tell why it is
    // unconfirmed.
    const ApiError& error = answer.error();
    m_standing.setCodeOK(false);
    if (error.code == ApiCode::offline || error.code == ApiCode::timeout)
        m_standing.setNetIssue(UploaderState::offline);
    else if (error.code == ApiCode::captive)
        m_standing.setNetIssue(UploaderState::captive);
    else if (error.code == ApiCode::unauthorized) {
        // check() lets `unauthorized` through only for an old web, so the gate says that the web
        // is not ready, not that the key is wrong.
        QCoro::Task<void> gating = m_tasks.whenDone(m_uploader.setGate(UploaderState::webNotReady));
        co_await gating;
    }
    co_return ApiResult<StudioInfo>(error);
}

QString StudioKeyEntry::message(const ApiError& error, WebGeneration generation)
{
    const QString notUpdated = QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมินอัปเดตเว็บก่อน แล้วลองใหม่");
    if (error.raw == QLatin1String("old_web"))
        return notUpdated;
    // From any other generation the same code is about the key itself and falls through to the
    // error's own text.
    if (error.code == ApiCode::unauthorized && generation == WebGeneration::old)
        return notUpdated;
    if (error.raw == QLatin1String("format"))
        return QStringLiteral("รหัสต้องเป็นตัวอักษร a–z และตัวเลข 24 ตัว — ตรวจรหัสจากแอดมินอีกครั้ง");
    if (error.raw == QLatin1String("owner"))
        return QStringLiteral("รหัสนี้เป็นรหัสแอดมิน — ใส่รหัสเชิญของสตูดิโอ");
    if (error.raw == QLatin1String("save"))
        return QStringLiteral("บันทึกรหัสไม่ได้ — ต่อเน็ตแล้วลองใหม่");
    return error.thai();
}

void StudioKeyEntry::acceptAgreement()
{
    m_env.defaults->setValue(QStringLiteral("pdpaLocalVersion"), PDPA::appVersion());
    m_env.defaults->setValue(QStringLiteral("pdpaLocalAt"), m_env.clock());
    // A studio waiting for this very version learns of it with a fresh read.
    const std::optional<StudioInfo>& studio = m_standing.studio();
    // A web that asks for a different agreement version gains nothing from this acceptance, so no
    // read is started for it.
    if (studio && studio->pdpaRequired && studio->pdpaCurrent == PDPA::appVersion()) {
        m_reads.schedule().want();
        m_tasks.launch(m_reads.refresh());
    }
    emit setupChanged();
}

void StudioKeyEntry::finishOnboarding()
{
    m_env.defaults->setValue(kOnboardingDone, true);
    emit setupChanged();
    // Tried once per installation: a user who turns it off later keeps it off.
    if (m_env.defaults->contains(kLoginItemSet) || !m_env.loginItem || !m_env.loginItem->available())
        return;
    // Marked before the attempt, so a failed set() is not repeated. A machine without an available
    // login item returned above unmarked and is tried again the next time set-up is finished.
    m_env.defaults->setValue(kLoginItemSet, true);
    if (m_env.loginItem->set(true))
        m_log(QStringLiteral("+ ตั้งให้เปิดแอพเองเมื่อเปิดเครื่องแล้ว (ปิดได้ในหน้า ตั้งค่า)"));
}

QFuture<void> StudioKeyEntry::logout()
{
    // Ends cancelled when the application closes before the log-out is through.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenReady(m_keyStore.clear(), this, [this, done](bool) {
        m_standing.clearBadKey();
        m_standing.setCodeOK(false);
        m_standing.setStudio(std::nullopt);
        // kLoginItemSet stays, so finishing set-up again after a log-out does not switch start at
        // login back on.
        m_env.defaults->remove(kOnboardingDone);
        // Observers are told only once the gate is in place, so they find the uploader already set
        // to noKey.
        whenReady(m_uploader.setGate(UploaderState::noKey), this, [this, done] {
            m_notices.post(StudioNotifications::vorbelKeyChanged);
            m_log(QStringLiteral("ออกจากระบบสตูดิโอแล้ว — ใส่รหัสเชิญใหม่ในหน้า ภาพรวม"));
            emit setupChanged();
            done->finish();
        });
    });
    return done->future();
}
