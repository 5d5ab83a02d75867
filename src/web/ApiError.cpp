/*
 * Builds the errors the client makes itself and words any error in Thai for the photographer. The
 * named errors go through local(), which sets only status, code and raw, so the optional details
 * stay empty. thai() takes the code's text from ApiCodes and fills or cuts its placeholder from
 * those details at the time of the call.
 */
#include "web/ApiError.h"

#include "web/StudioInfo.h"

namespace {

// Shown when the configured web address is plain http to a host that is not
// this machine: the client sends nothing there.
const char* const kInsecureUrlThai = "ที่อยู่เว็บต้องขึ้นต้นด้วย https:// — แก้ที่อยู่เว็บในหน้าตั้งค่า";

} // namespace

ApiError ApiError::local(ApiCode code, const QString& raw, int status)
{
    ApiError e;
    e.status = status;
    e.code = code;
    e.raw = raw;
    return e;
}

ApiError ApiError::keyFormat()
{
    return local(ApiCode::unauthorized, QStringLiteral("format"));
}

ApiError ApiError::keyOwner()
{
    return local(ApiCode::forbidden, QStringLiteral("owner"), 200);
}

ApiError ApiError::keyNotSaved()
{
    return local(ApiCode::unexpected, QStringLiteral("save"));
}

ApiError ApiError::oldWeb()
{
    return local(ApiCode::not_found, QStringLiteral("old_web"), 404);
}

QString ApiError::thai(bool pluginCarried) const
{
    QString text = ApiCodes::thai(code, pluginCarried);
    switch (code) {
    case ApiCode::bad_folder:
        // The placeholder goes with its quotes and leading space, so no empty quotes remain in the
        // sentence.
        if (folder && !folder->isEmpty())
            text.replace(QStringLiteral("<f>"), *folder);
        else
            text.remove(QStringLiteral(" \"<f>\""));
        break;
    case ApiCode::too_large:
        // Megabytes win when both limits are set. The KB case replaces the unit too: limitKB 512
        // gives "512 KB".
        if (limitMB)
            text.replace(QStringLiteral("<limitMB>"), QString::number(*limitMB));
        else if (limitKB)
            text.replace(QStringLiteral("<limitMB> MB"), QString::number(*limitKB) + QStringLiteral(" KB"));
        else
            text.replace(QStringLiteral("<limitMB>"), QString::number(StudioLimits::defaults().maxFileMB));
        break;
    case ApiCode::device_limit:
        if (max)
            text.replace(QStringLiteral("<max>"), QString::number(*max));
        else
            text.replace(QString::fromUtf8("ครบ <max> เครื่อง"), QString::fromUtf8("ครบจำนวนเครื่อง"));
        break;
    case ApiCode::unexpected:
        // The status is tested too because raw can also hold the body of a real reply.
        if (status == 0 && raw == insecureUrlMarker())
            text = QString::fromUtf8(kInsecureUrlThai);
        break;
    default:
        break;
    }
    return text;
}
