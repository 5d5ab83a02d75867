#pragma once

#include "cameras/FTPPageInputs.h"
#include "platform/LightLevel.h"
#include "core/TrashedFolder.h"
#include "status/AlertKind.h"
#include "status/EngineView.h"
#include "tools/StudioBanner.h"
#include "web/DeleteSchedule.h"
#include "web/EventMeta.h"
#include "web/EventStats.h"
#include "web/OnboardingProgress.h"
#include "web/StudioInfo.h"
#include "web/UploaderState.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// An event the web deletes soon.
using SoonDeleted = DeleteSchedule::Soon;

// What the overview reads of the web runtime.
struct OverviewRuntime {
    QList<StudioBannerItem> banners; // with the buttons each offers
    std::optional<OnboardingProgress> onboarding; // none until the runtime publishes it
    std::optional<StudioInfo> studio;
    UploaderState state = UploaderState::idle; // the uploader's published state
    QMap<QString, int> sentPhotos; // per event code: photos this computer ever sent there (the uploader's count)
    QMap<QString, int> addedPhotos; // per event code: photos this run added to the studio's count (UploadTally::added)
};

// What the overview reads of the studio's event list.
struct OverviewEvents {
    std::optional<EventMeta> created;  // the event this application just created
    std::optional<EventMeta> current;  // the event shown in the hero card
    QMap<QString, EventStats> stats;   // counters by event code
    QList<SoonDeleted> deleteSoon;     // within 7 days, most urgent first
    bool metasLoaded = false;          // the list was read at least once
    bool metasFailed = false;          // the latest read failed
};

// Everything one overview snapshot is built from, copied from the live
// models on the main thread.
struct OverviewInputs {
    EngineView engine;
    QList<AlertKind> alerts;                  // the alert centre's active kinds
    QMap<AlertKind, AlertText> alertTexts;    // and their web texts
    std::optional<QDateTime> silencedUntil;
    std::optional<FTPServerView> ftp;         // none when the receiver is gone
    std::optional<OverviewRuntime> runtime;   // none in previews and tests
    OverviewEvents events;
    QList<TrashedFolder> trashed;             // deleted folders that receive photos
    QString home;                             // the user's home folder
    bool pluginCarried = true;                // the build carries the Lightroom plug-in
    QDateTime now;
};
