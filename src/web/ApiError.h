#pragma once

#include "web/ApiCode.h"

#include <QString>

#include <optional>

// The error value of every studio web call.
struct ApiError {
    int status = 0; // HTTP status; 0 without an HTTP reply or for a client-made error
    ApiCode code = ApiCode::unexpected;
    std::optional<qint64> limitMB;
    std::optional<qint64> limitKB;
    std::optional<qint64> max;
    std::optional<qint64> usageBytes;
    std::optional<qint64> maxBytes;
    std::optional<QString> maxDeleteAt;
    QString raw; // at most 200 characters of the reply body, or a short marker
    std::optional<QString> folder; // set by the caller that knows the job folder
    std::optional<QString> version;

    // An error made by the client before or without a reply.
    static ApiError local(ApiCode code, const QString& raw, int status = 0);

    // Markers of client-made errors in `raw`.
    static QString noKeyMarker() { return QStringLiteral("no key"); }
    static QString badUrlMarker() { return QStringLiteral("bad url"); }
    static QString insecureUrlMarker() { return QStringLiteral("insecure url"); }
    static QString badHeaderMarker() { return QStringLiteral("bad header"); }

    // The failures of entering a studio key found before or beside the
    // web's answer; `raw` names each ("format", "owner", "save", "old_web").
    static ApiError keyFormat();  // not a key at all
    static ApiError keyOwner();   // an administrator's key
    static ApiError keyNotSaved(); // the key could not be stored
    static ApiError oldWeb();     // the web cannot check a key yet

    // The message shown for the error: the code's Thai text with the folder,
    // the size limit or the machine count filled in; `pluginCarried` as for
    // ApiCodes::thai().
    QString thai(bool pluginCarried = true) const;

    bool operator==(const ApiError&) const = default;
};
