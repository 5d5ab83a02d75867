#pragma once

#include "web/EventMeta.h"
#include "web/StudioInfo.h"
#include "web/UploaderSnapshot.h"

#include <QString>
#include <QStringList>

#include <optional>

// The order of one upload pass.
struct PassRequest {
    QStringList roots; // output folders to scan
    int minAge = 0;    // seconds a photo must be old to be sent
    int transfers = 1; // uploads at once (1 to 8)
    bool full = false; // a running block or back-off does not hold it back; recent events are compared with the web
    std::optional<StudioInfo> studio; // the studio record held when the pass starts
};

// What a pass achieved.
struct PassResult {
    int uploaded = 0; // full photos sent
    QString error;    // Thai text of what ended or marred the pass; empty when nothing did
    UploaderSnapshot snapshot;

    bool operator==(const PassResult&) const = default;
};

// An event the uploader created or found for a job folder.
struct NewJob {
    EventMeta meta;
    bool created = false; // false: the web already had it

    bool operator==(const NewJob&) const = default;
};
