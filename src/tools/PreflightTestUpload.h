#pragma once

#include "tools/PreflightReport.h"

#include <QByteArray>
#include <QDateTime>

#include <qcoro/qcorotask.h>

class WebAPI;

// Proves that a photo travels from this machine to the studio's gallery:
// creates a throw-away event, uploads a tiny photo and its thumbnail, reads
// the event's photo list back, and removes what it made. The event's folder
// name is unique to this machine and run, so an event the test did not make
// is never uploaded to, deleted or released.
namespace PreflightTestUpload {

// The beginning of every test event's folder name.
inline const QString folderPrefix = QStringLiteral("vorbel-preflight");

struct Outcome {
    bool passed = false;
    PreflightItem item;

    bool operator==(const Outcome&) const = default;
};

// The folder name of the test event made at `now` by the machine `deviceId`.
QString folder(const QString& deviceId, const QDateTime& now);

// One test; never fails, every problem becomes the row's text.
QCoro::Task<Outcome> run(WebAPI& api, QDateTime now);

// The 64 × 48 test photo as JPEG: red grows to the right, green upwards.
QByteArray tinyJPEG();

} // namespace PreflightTestUpload
