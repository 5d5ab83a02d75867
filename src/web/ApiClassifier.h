#pragma once

#include "web/ApiResult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QString>

#include <optional>

// Turns one finished (or failed) HTTP exchange with the studio back end into
// either the reply's JSON object or an ApiError. Pure; keeps no state.
namespace ApiClassifier {

// status: HTTP status, 0 without an HTTP reply. error: the transport failure,
// when sending failed before a reply arrived (the client aborts a request only
// when its time-out runs out, so a cancelled request counts as timed out).
// finalHost: the host the reply came from; expectedHost: the configured one.
ApiResult<QJsonObject> classify(int status, const QByteArray& body,
                                std::optional<QNetworkReply::NetworkError> error,
                                const std::optional<QString>& finalHost, const QString& expectedHost);

// At most 200 characters of the UTF-8 text of the first 400 bytes.
QString rawExcerpt(const QByteArray& body);

} // namespace ApiClassifier
