#pragma once

#include "web/ApiCode.h"
#include "web/UploaderState.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The newest photo of the latest scan that the back end refused for its size.
struct TooLargeFile {
    QString name;    // the photo's file name
    int limitMB = 0; // the size limit (units of 1,048,576 bytes) that refused it

    bool operator==(const TooLargeFile&) const = default;
};

// What the uploader publishes about itself.
struct UploaderSnapshot {
    UploaderState state = UploaderState::idle;
    int pending = 0;          // photos still to send (full photo or thumbnail), from the last count
    int uploadedSession = 0;  // full photos sent since the uploader was created
    std::optional<QDateTime> lastSuccessAt;
    std::optional<QDateTime> stuckSince; // since when passes end with errors and without a success
    QString lastError;        // Thai, at most 120 UTF-16 units, in this build's own words
    std::optional<ApiCode> lastErrorCode;
    // lastError as a build carrying the plug-in words it, where that differs:
    // the status post sends that wording in every build.
    std::optional<QString> lastErrorWithPlugin;
    int failed24h = 0;        // errors in the last 24 hours
    std::optional<QDateTime> backoffUntil;
    std::optional<QDateTime> activeUntil; // two hours after the last success
    QMap<QString, QString> jobs; // job folder (composed Unicode) -> event code
    std::optional<TooLargeFile> tooLarge;
    QStringList recentLog;    // newest first, at most 200 lines "HH:mm:ss  text"
    std::optional<QDateTime> lastPassAt;
    bool quotaJobs = false;   // the studio's limit of events holds new events back
    std::optional<QString> nameClash; // a file name another machine uses in the same event
    // Per event code: this computer's photos the web holds (their full photo
    // sent or found there), for every event whose ledger has been read.
    QMap<QString, int> sentPhotos;
    // Per event code: photos this run added to the event's count on the web
    // (UploadTally::added), for every event it added one to.
    QMap<QString, int> addedPhotos;

    bool operator==(const UploaderSnapshot&) const = default;
};
