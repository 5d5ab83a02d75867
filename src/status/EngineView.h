#pragma once

#include "core/Health.h"
#include "core/Upload.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class SyncEngine;

// The auto-send controller's published values that the alerts, the status
// summary, the photo route and the overview read, copied for one use.
struct EngineView {
    bool running = false;
    Health health;
    bool pluginMismatch = false;
    QString lastError;
    int pending = 0;
    std::optional<QDateTime> failingSince;
    std::optional<QDateTime> connBadSince;
    int connBadChecks = 0;
    std::optional<QDateTime> diskLowSince;
    std::optional<double> storageBytes;
    QString webURL;
    QStringList folders;
    std::optional<QDateTime> lastUpload;
    std::optional<QDateTime> lastLogUpload;
    QList<Upload> recentUploads; // newest first
    int uploadedToday = 0;
    int failed = 0;
    std::array<int, 24> hourly{};

    static EngineView of(const SyncEngine& engine);
};
