#pragma once

#include "tools/ReportSendState.h"
#include "tools/StudioBanner.h"
#include "web/UploaderSnapshot.h"
#include "web/WebReplies.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class WebRuntime;

// What the notice banners are made from: the runtime's knowledge at one moment.
struct BannerInputs {
    std::optional<StudioInfo> studio;
    UploaderSnapshot snapshot;
    WebGeneration generation = WebGeneration::unknown;
    bool otherInstance = false;
    bool badKey = false;
    std::optional<UploaderState> netIssue; // captive or offline, from the runtime's own diagnosis
    bool pluginRestartNeeded = false;
    ReportSendState report;
    std::optional<QUrl> base;              // the web address, for relative download links
    QDateTime now;
    std::optional<std::pair<int, bool>> pluginSilence; // minutes, tether folder is the source
    bool pluginCarried = true;             // the build carries the Lightroom plug-in
};

// The published list of notice banners: rebuilt from scratch after every
// change that can alter one, in the order bad, warn, ok; a banner the user
// dismissed stays hidden while its condition lasts. Main thread.
class BannerBoard final : public QObject {
    Q_OBJECT
public:
    // Photos waiting this long without a success make the stuck banner.
    static constexpr int stuckAfter = 300;

    // `inputs` gathers the current state.
    explicit BannerBoard(std::function<BannerInputs()> inputs, QObject* parent = nullptr);

    const QList<StudioBannerItem>& banners() const { return m_banners; }
    void rebuild();
    void dismiss(const StudioBannerKind& kind);
    // Shows a dismissed banner again when its condition holds.
    void undismiss(const QString& key) { m_dismissed.remove(key); }

    // The kinds raised by a state, in raising order (the same key may repeat).
    static QList<StudioBannerKind> kinds(const BannerInputs& in);
    // The banners of a state; `dismissed` keeps only keys still raised.
    static QList<StudioBannerItem> items(const BannerInputs& in, QSet<QString>& dismissed);

signals:
    void bannersChanged();
    // The user dismissed a banner whose dismissal asks something of others,
    // before the list is rebuilt: the name-clash banner (the uploader forgets
    // the reported clash), the plug-in update notice (the restart notice
    // ends) or the plug-in silence banner (its time is what hides it).
    void nameClashDismissed();
    void updateNoticeDismissed();
    void silenceDismissed();

private:
    std::function<BannerInputs()> m_inputs;
    QList<StudioBannerItem> m_banners;
    QSet<QString> m_dismissed;
};
