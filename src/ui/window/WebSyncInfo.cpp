/*
 * Reduces the web runtime to studio name, state and last error; without a studio the name stays
 * unset, and line() puts a fixed text in its place.
 */
#include "ui/window/WebSyncInfo.h"

#include "ui/window/StudioTexts.h"
#include "web/WebRuntime.h"

WebSyncInfo WebSyncInfo::make(const WebRuntime& runtime)
{
    WebSyncInfo info;
    if (runtime.studio())
        info.studioName = runtime.studio()->name;
    info.state = runtime.snapshot().state;
    info.lastError = runtime.snapshot().lastError;
    return info;
}

QString WebSyncInfo::line() const
{
    return QStringLiteral("ส่งผ่านเว็บ · สตูดิโอ: ") + studioName.value_or(QStringLiteral("ยังไม่ได้ใส่รหัส")) +
           QStringLiteral(" · ") + StudioTexts::uploader(state);
}
