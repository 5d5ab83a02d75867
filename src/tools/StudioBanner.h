#pragma once

#include "platform/LightLevel.h"
#include "web/StudioInfo.h"
#include "web/WebAlertInputs.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The kinds of notice banner: everything that stands between this machine's
// photos and the studio's gallery. A kind's key is its identity for
// de-duplication and dismissal; it never includes the payload.
struct StudioBannerKind {
    enum class Case {
        tooLarge, appOlder, appBelowMin, stuck, pluginSilent, pluginNotSending, pdpaNeedsUpdate, nameClash, deviceLimit,
        paused, closing, blocked, suspended, badKey, captive, offline, quotaBytes, quotaJobs, pluginOlder,
        pluginJustUpdated, pdpaRequired, webNotReady, otherInstance, deviceRevoked
    };

    Case kind = Case::offline;
    QString name;             // tooLarge, nameClash: the file name; appOlder: the newest version
    int number = 0;           // tooLarge: the limit in MB; stuck, pluginSilent, pluginNotSending: minutes; deviceLimit: max
    int pending = 0;          // stuck: photos waiting
    std::optional<QUrl> url;  // appOlder, appBelowMin, pdpaNeedsUpdate: the download page

    static StudioBannerKind of(Case c) { return {c, {}, 0, 0, std::nullopt}; }
    static StudioBannerKind tooLarge(const QString& name, int limitMB) { return {Case::tooLarge, name, limitMB, 0, std::nullopt}; }
    static StudioBannerKind appOlder(const QString& latest, std::optional<QUrl> url) { return {Case::appOlder, latest, 0, 0, url}; }
    static StudioBannerKind appBelowMin(std::optional<QUrl> url) { return {Case::appBelowMin, {}, 0, 0, url}; }
    static StudioBannerKind stuck(int minutes, int pending) { return {Case::stuck, {}, minutes, pending, std::nullopt}; }
    static StudioBannerKind pluginSilent(int minutes) { return {Case::pluginSilent, {}, minutes, 0, std::nullopt}; }
    static StudioBannerKind pluginNotSending(int minutes) { return {Case::pluginNotSending, {}, minutes, 0, std::nullopt}; }
    static StudioBannerKind pdpaNeedsUpdate(std::optional<QUrl> url) { return {Case::pdpaNeedsUpdate, {}, 0, 0, url}; }
    static StudioBannerKind nameClash(const QString& name) { return {Case::nameClash, name, 0, 0, std::nullopt}; }
    static StudioBannerKind deviceLimit(int max) { return {Case::deviceLimit, {}, max, 0, std::nullopt}; }

    QString key() const;

    bool operator==(const StudioBannerKind&) const = default;
};

// A button a banner offers.
struct BannerAction {
    enum class Case {
        openDownload,    // url: open the download page in the browser
        openManual,      // topic: "fix" or "devices"
        none,
        openBrowser,      // log in to a hotel Wi-Fi
        reenterCode,     // log out after a confirmation and show where a new key goes
        sendReport,
        showPreflight,
        dismiss,         // a close button
        reviewAgreement,
        copyReport,      // after a failed send
    };

    Case kind = Case::none;
    QUrl url;
    QString topic;

    static BannerAction of(Case c) { return {c, {}, {}}; }
    static BannerAction openDownload(const QUrl& url) { return {Case::openDownload, url, {}}; }
    static BannerAction openManual(const QString& topic) { return {Case::openManual, {}, topic}; }

    bool operator==(const BannerAction&) const = default;
};

// One notice banner with its exact texts, severity and buttons.
struct StudioBannerItem {
    StudioBannerKind kind;
    LightLevel level = LightLevel::warn;
    QString title;
    QString detail;
    QList<BannerAction> actions;
    QString id; // kind.key()

    // The banner of one kind; `studio` is read by blocked, suspended and pluginOlder.
    // `pluginCarried`: the build carries the Lightroom plug-in; without it the
    // texts point to the camera and the photographer's own editing program.
    static StudioBannerItem make(const StudioBannerKind& kind, const std::optional<StudioInfo>& studio,
                                 bool pluginCarried = true);
    // The web's download link as an absolute https address: trimmed, an https
    // link as written, a path beginning with "/" under the origin of `base`;
    // none for anything else.
    static std::optional<QUrl> downloadURL(const QString& raw, const std::optional<QUrl>& base);
    // The title and detail the alerts show for a stop of the web: its banner's.
    static StopWords stopWords(const StudioStop& stop, const std::optional<StudioInfo>& studio);

    bool operator==(const StudioBannerItem&) const = default;
};
