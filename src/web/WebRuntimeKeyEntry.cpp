// Leaving the studio. The steps run in order as QFuture continuations on the
// main thread.
#include "web/WebRuntime.h"

#include "platform/SettingsStore.h"
#include "web/StudioKeyStore.h"
#include "web/StudioNotifications.h"
#include "web/WebUploader.h"

QFuture<void> WebRuntime::logout()
{
    return m_keyStore->clear()
        .then(this,
              [this](bool) {
                  assign(m_f.badKey, false, &WebRuntime::badKeyChanged);
                  m_f.badKeyHash.reset();
                  assign(m_f.codeOK, false, &WebRuntime::codeOKChanged);
                  setStudio(std::nullopt);
                  m_env.defaults->remove(QStringLiteral("onboardingDone"));
                  return m_uploader->setGate(UploaderState::noKey);
              })
        .unwrap()
        .then(this, [this] {
            m_notices.post(StudioNotifications::vorbelKeyChanged);
            log(QStringLiteral("ออกจากระบบสตูดิโอแล้ว — ใส่รหัสเชิญใหม่ในหน้า ภาพรวม"));
        });
}
