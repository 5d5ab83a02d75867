// Joining and leaving the studio: the key typed in set-up is checked with
// the web before it is stored; the agreement and the end of set-up are
// recorded here. Everything runs on the main thread.
#include "web/WebRuntime.h"

#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/InviteCode.h"
#include "web/PDPA.h"
#include "web/StudioKeyStore.h"
#include "web/StudioNotifications.h"
#include "web/WebAPI.h"
#include "web/WebUploader.h"

namespace {

// logout() removes this mark but leaves loginItemSet in place, so finishing set-up again after
// leaving does not switch the login item back on.
const QString kOnboardingDone = QStringLiteral("onboardingDone");
const QString kLoginItemSet = QStringLiteral("loginItemSet");

// The failures found before or beside the web's answer.
ApiError formatError() { return ApiError::local(ApiCode::unauthorized, QStringLiteral("format")); }
// The web did answer for this key, but as an owner's and not a studio's. The raw word, here and in
// the errors beside it, is what submitMessage picks its text by.
ApiError ownerError() { return ApiError::local(ApiCode::forbidden, QStringLiteral("owner"), 200); }
ApiError saveError() { return ApiError::local(ApiCode::unexpected, QStringLiteral("save")); }
ApiError oldWebError() { return ApiError::local(ApiCode::not_found, QStringLiteral("old_web"), 404); }

} // namespace

// Text that cannot be normalized to a key ends here with a finished future, and nothing is sent.
QFuture<ApiResult<StudioInfo>> WebRuntime::submitCode(const QString& text)
{
    const std::optional<QString> key = InviteCode::normalize(text);
    if (!key)
        return QtFuture::makeReadyFuture(ApiResult<StudioInfo>(formatError()));
    return launch(submitCodeTask(*key));
}

// Only three answers refuse the key: it is an owner's, there were too many tries, or it is
// unauthorized on a web not known to be old. After anything else, a timeout for instance, the key
// is stored although it is not confirmed yet. The key is taken by value because the coroutine runs
// on after the caller's string may be gone.
QCoro::Task<ApiResult<StudioInfo>> WebRuntime::submitCodeTask(QString key)
{
    // A client of its own that sends the typed key; the stored key is untouched.
    WebAPI checker(m_api->config(), [key] { return QtFuture::makeReadyFuture(std::optional<QString>(key)); });
    QCoro::Task<std::optional<ApiResult<MeResult>>> reading = got(checker.me());
    const std::optional<ApiResult<MeResult>> read = co_await reading;
    m_reads.readOutside(m_env.clock());
    // A read that ended without a value becomes an unexpected error, which is not a refusal, so
    // the key still goes on to storeCheckedKey.
    const ApiResult<MeResult> answer = read.value_or(ApiResult<MeResult>(ApiError::local(ApiCode::unexpected, {})));

    std::optional<ApiError> refused;
    if (answer.ok() && std::holds_alternative<OwnerInfo>(answer.value())) {
        refused = ownerError();
    } else if (!answer.ok() && answer.error().code == ApiCode::too_many) {
        // The studio reads hold off as well: a refusal at 10:00 keeps them back until 10:10,
        // unless a key stored before then ends the wait.
        m_reads.backOffUntil(m_env.clock().addSecs(600));
        refused = answer.error();
    } else if (!answer.ok() && answer.error().code == ApiCode::unauthorized) {
        // Unauthorized alone does not prove the key wrong, so the web is asked for its generation.
        // Without an answer the generation is unknown and the key counts as refused.
        QCoro::Task<std::optional<WebGeneration>> asking = got(m_api->webGeneration());
        const std::optional<WebGeneration> generation = co_await asking;
        setWebGeneration(generation.value_or(WebGeneration::unknown));
        // The old web cannot check a key: it is stored and confirmed later.
        if (m_webGeneration != WebGeneration::old)
            refused = answer.error();
    }
    // The save error only fills the variable; when nothing was refused, storeCheckedKey's result
    // replaces it below.
    ApiResult<StudioInfo> result = refused ? ApiResult<StudioInfo>(*refused) : ApiResult<StudioInfo>(saveError());
    if (refused) {
        assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
    } else {
        QCoro::Task<ApiResult<StudioInfo>> storing = storeCheckedKey(key, answer);
        result = co_await storing;
    }
    emit setupChanged();
    co_return result;
}

// Stores a key that was not refused, then brings the published state and the uploader in line with
// the answer it got. Saving comes first: if it fails, the marks of the previous key stay as they
// were. From there on the key remains stored even when an error is returned, because that error
// only says it could not be confirmed now.
QCoro::Task<ApiResult<StudioInfo>> WebRuntime::storeCheckedKey(QString key, ApiResult<MeResult> answer)
{
    QCoro::Task<std::optional<bool>> saving = got(m_keyStore->save(key));
    const std::optional<bool> saved = co_await saving;
    if (!saved.value_or(false))
        co_return ApiResult<StudioInfo>(saveError());

    m_notices.post(StudioNotifications::vorbelKeyChanged);
    assign(m_f.badKey, false, &WebRuntime::badKeyChanged);
    m_f.badKeyHash.reset();
    m_reads.endBackOff();
    // Waited for, so that the uploader has finished with the change of key before a studio record
    // is applied or a gate is set.
    QCoro::Task<void> forgetting = finished(m_uploader->keyChanged());
    co_await forgetting;

    if (answer.ok()) {
        if (const auto* info = std::get_if<StudioInfo>(&answer.value())) {
            m_reads.setOK(true);
            assign(m_f.netIssue, {}, &WebRuntime::netIssueChanged);
            QCoro::Task<void> applying = applyStudio(*info);
            co_await applying;
            // The record as it stands after applying is returned, or the one just read if none is
            // held.
            co_return ApiResult<StudioInfo>(m_studio.value_or(*info));
        }
        // The old web has no studio read at all.
        setWebGeneration(WebGeneration::old);
        assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
        QCoro::Task<void> gating = finished(m_uploader->setGate(UploaderState::webNotReady));
        co_await gating;
        co_return ApiResult<StudioInfo>(oldWebError());
    }

    // The key is stored but unconfirmed. Offline and timeout are both published as offline, and
    // codes not named here leave the network issue as it was. Unauthorized gets this far only from
    // an old web, since submitCodeTask refuses it otherwise.
    const ApiError& error = answer.error();
    assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
    if (error.code == ApiCode::offline || error.code == ApiCode::timeout)
        assign(m_f.netIssue, std::optional(UploaderState::offline), &WebRuntime::netIssueChanged);
    else if (error.code == ApiCode::captive)
        assign(m_f.netIssue, std::optional(UploaderState::captive), &WebRuntime::netIssueChanged);
    else if (error.code == ApiCode::unauthorized) {
        QCoro::Task<void> gating = finished(m_uploader->setGate(UploaderState::webNotReady));
        co_await gating;
    }
    co_return ApiResult<StudioInfo>(error);
}

// The raw words are compared because they tell apart failures whose codes are too general for a
// helpful text; an error that matches nothing here shows its own Thai text.
QString WebRuntime::submitMessage(const ApiError& error, WebGeneration generation)
{
    const QString notUpdated = QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมินอัปเดตเว็บก่อน แล้วลองใหม่");
    if (error.raw == QLatin1String("old_web"))
        return notUpdated;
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

void WebRuntime::acceptAgreement()
{
    m_env.defaults->setValue(QStringLiteral("pdpaLocalVersion"), PDPA::appVersion());
    m_env.defaults->setValue(QStringLiteral("pdpaLocalAt"), m_env.clock());
    // A studio waiting for this very version learns of it with a fresh read.
    if (m_studio && m_studio->pdpaRequired && m_studio->pdpaCurrent == PDPA::appVersion()) {
        // The read is asked for first and then launched without waiting, so setupChanged goes out
        // before its answer and the set-up steps see the acceptance at once.
        m_reads.want();
        launch(refreshMe());
    }
    emit setupChanged();
}

void WebRuntime::finishOnboarding()
{
    m_env.defaults->setValue(kOnboardingDone, true);
    emit setupChanged();
    // Tried once per installation: a user who turns it off later keeps it off.
    if (m_env.defaults->contains(kLoginItemSet) || !m_env.loginItem || !m_env.loginItem->available())
        return;
    // Marked before the attempt, so a failed one is not repeated either. Where the login item is
    // absent or unavailable the return above leaves no mark, and a later call can still try.
    m_env.defaults->setValue(kLoginItemSet, true);
    if (m_env.loginItem->set(true))
        log(QStringLiteral("+ ตั้งให้เปิดแอพเองเมื่อเปิดเครื่องแล้ว (ปิดได้ในหน้า ตั้งค่า)"));
}

// Clears the stored key first, then the published state, and closes the uploader's gate last.
// unwrap() makes the final step wait for the gate itself and not just for the call that asks for
// it, so the notices go out when the uploader has its stop. With `this` as context the steps run
// on the runtime's thread and are dropped if it is destroyed.
QFuture<void> WebRuntime::logout()
{
    return m_keyStore->clear()
        .then(this,
              [this](bool) {
                  assign(m_f.badKey, false, &WebRuntime::badKeyChanged);
                  m_f.badKeyHash.reset();
                  assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
                  setStudio(std::nullopt);
                  m_env.defaults->remove(kOnboardingDone);
                  return m_uploader->setGate(UploaderState::noKey);
              })
        .unwrap()
        .then(this, [this] {
            m_notices.post(StudioNotifications::vorbelKeyChanged);
            log(QStringLiteral("ออกจากระบบสตูดิโอแล้ว — ใส่รหัสเชิญใหม่ในหน้า ภาพรวม"));
            emit setupChanged();
        });
}
