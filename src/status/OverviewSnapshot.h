#pragma once

#include "cameras/CameraSignal.h"
#include "cameras/FTPCameraRow.h"
#include "status/OverviewInputs.h"
#include "status/RouteNode.h"
#include "status/StatusSummary.h"
#include "web/EventMeta.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The studio's quota figures.
struct StudioUsage {
    double used = 0; // bytes
    double max = 0;  // bytes
    qint64 jobs = 0;
    qint64 maxJobs = 0;
    bool unlimited = false;
    bool operator==(const StudioUsage&) const = default;
};

// Everything the overview page draws, built once per redraw from the live
// models. A null image means "no picture (yet)".
struct OverviewSnapshot {
    // The current event's card.
    struct Hero {
        EventMeta meta;
        QString web;      // the gallery site's base address
        QString guestURL; // empty when no link can be formed
        std::optional<qint64> photos;
        std::optional<qint64> views;
        std::optional<qint64> saves;
        QImage coverImage;
        QImage qr;        // the QR code of guestURL
        bool operator==(const Hero&) const = default;
    };
    struct CheckItem {
        QString id; // "cam", "lr", "inbox", "auto" or "code"
        QString title;
        QString detail;
        bool ok = false;
        bool operator==(const CheckItem&) const = default;
    };
    // One recently sent photo.
    struct Photo {
        QString id;
        QString name;
        QString time;     // "HH:mm"
        QString fullTime; // "HH:mm:ss"
        QString ago;      // empty when the stamp cannot be read
        QImage image;
        bool operator==(const Photo&) const = default;
    };
    // One row of the activity feed.
    struct FeedItem {
        enum class Tone { upload, guest, camera, warn, neutral };
        QString id;
        QDateTime time;
        QString title;
        QString detail;
        QString symbol;
        Tone tone = Tone::neutral;
        bool operator==(const FeedItem&) const = default;
    };
    // The FTP camera block.
    struct Camera {
        enum class Link { connected, quiet, waiting, starting, busy };
        Link link = Link::waiting;
        QString model;
        QString cameraIP;   // "—" when none is known
        QString macAddress; // LAN address ":" port
        qint64 receivedToday = 0;
        std::optional<double> avgSeconds;
        std::optional<qint64> kbps;
        qint64 drops = 0;
        CameraSignal signal = CameraSignal::unknown;
        QList<FTPCameraRow> cameras;

        bool multi() const { return cameras.size() > 1; }
        int liveCount() const;
        bool operator==(const Camera&) const = default;
    };

    QList<StudioBannerItem> banners;
    std::optional<OnboardingProgress> onboarding; // only while the set-up is incomplete
    std::optional<StudioUsage> studioUsage;
    std::optional<QString> studioName;
    QDateTime now;
    QString dateLine;
    bool liveClock = true;
    StatusSummary status;
    std::optional<QDateTime> silencedUntil;
    bool running = false;
    bool pluginCarried = true; // the build carries the Lightroom plug-in
    std::optional<QString> pluginMismatchPath;
    std::optional<EventMeta> createdEvent;
    QList<TrashedFolder> trashed;
    std::optional<QString> trashDirectJob;
    QList<SoonDeleted> deleteSoon;
    std::optional<Hero> hero;
    QString emptyTitle;
    QString emptyDetail;
    bool emptyCanOpenWeb = false;
    QList<RouteNode> route;
    std::optional<qint64> shutterToWeb;
    QList<CheckItem> checklist;
    QList<Photo> recent;
    std::optional<qint64> eventPhotos;
    qint64 sentToday = 0;
    qint64 failed = 0;
    std::array<int, 24> hourly{};
    int hour = 0;
    QList<FeedItem> feed;
    std::optional<Camera> camera;
    std::optional<double> storageUsed;

    // The banner that tells more about a status that is not ok.
    std::optional<StudioBannerItem> statusBanner() const;
    // Route stations that need attention.
    int issues() const;
    // Nothing on the page warns: no station needs attention or shows a
    // warning light and the status line is fine (not a neutral one, which
    // has no verdict yet). Only then may the route claim that all is well.
    bool allClear() const;

    static const QString studioStorageNote;
    static const QString unlimitedNote;

    bool operator==(const OverviewSnapshot&) const = default;
};
