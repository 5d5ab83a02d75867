/*
 * Derives the notice banners from one gathered set of inputs. kinds() turns conditions into kinds;
 * items() drops repeats, adds texts and actions, removes dismissed banners and sorts; rebuild()
 * publishes the result only when it differs from the last list. The inputs are fetched anew on
 * each rebuild, and just the last list and the dismissed keys live on between rebuilds.
 */
#include "tools/BannerBoard.h"

#include "core/ThaiTime.h"
#include "web/PDPA.h"

#include <algorithm>

namespace {

using Kind = StudioBannerKind;
using Case = StudioBannerKind::Case;

// Lower ranks come first. Banners of equal rank keep their raising order because items() sorts
// stably, so the order of the tests in kinds() is visible to the user.
int rank(LightLevel level)
{
    switch (level) {
    case LightLevel::bad: return 0;
    case LightLevel::warn: return 1;
    case LightLevel::ok: return 2;
    }
    return 2;
}

void addReportState(StudioBannerItem& item, const ReportSendState& report)
{
    QString text;
    switch (report.kind) {
    case ReportSendState::Kind::idle: return;
    case ReportSendState::Kind::sending: text = QStringLiteral("กำลังส่งรายงาน…"); break;
    case ReportSendState::Kind::sent: text = QStringLiteral("ส่งรายงานให้แอดมินแล้ว ") + hhmm(report.at); break;
    case ReportSendState::Kind::failed:
        text = report.message;
        // Puts the copy action right behind the send action: with sending at index 1 it lands at
        // 2. items() calls this only for banners that have the send action; without it indexOf()
        // would give -1 and copying would land in front.
        item.actions.insert(item.actions.indexOf(BannerAction::of(BannerAction::Case::sendReport)) + 1,
                            BannerAction::of(BannerAction::Case::copyReport));
        break;
    }
    item.detail += (item.detail.isEmpty() ? QString() : QStringLiteral(" · ")) + text;
}

} // namespace

BannerBoard::BannerBoard(std::function<BannerInputs()> inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
}

QList<StudioBannerKind> BannerBoard::kinds(const BannerInputs& in)
{
    const UploaderState state = in.snapshot.state;
    const std::optional<StudioInfo>& s = in.studio;
    QList<Kind> out;
    if (in.otherInstance || state == UploaderState::otherInstance)
        out << Kind::of(Case::otherInstance);
    if (in.generation == WebGeneration::old || state == UploaderState::webNotReady)
        out << Kind::of(Case::webNotReady);
    if (in.badKey || state == UploaderState::badKey)
        out << Kind::of(Case::badKey);
    // The studio's reply and the uploader's state can report the same condition, so a kind may be
    // raised here and again below. items() keeps the first of each key.
    if (s) {
        switch (s->status) {
        case StudioStatus::paused: out << Kind::of(Case::paused); break;
        case StudioStatus::closing: out << Kind::of(Case::closing); break;
        case StudioStatus::blocked: out << Kind::of(Case::blocked); break;
        case StudioStatus::suspended: out << Kind::of(Case::suspended); break;
        default: break;
        }
    }
    if (state == UploaderState::paused)
        out << Kind::of(Case::paused);
    if (state == UploaderState::blocked)
        out << Kind::of(Case::blocked);
    if (state == UploaderState::suspended)
        out << Kind::of(Case::suspended);

    const std::optional<StudioDevice> device = s ? s->device : std::nullopt;
    // The studio's word on this device goes before the uploader's state, and the chain raises at
    // most one device banner. An unknown device limit is passed on as 0.
    if (device && device->blocked())
        out << (device->reason == QLatin1String("revoked") ? Kind::of(Case::deviceRevoked) : Kind::deviceLimit(int(device->max.value_or(0))));
    else if (state == UploaderState::deviceRevoked)
        out << Kind::of(Case::deviceRevoked);
    else if (state == UploaderState::deviceLimit)
        out << Kind::deviceLimit(device ? int(device->max.value_or(0)) : 0);

    // When the studio's reply itself asks for consent, the choice is left to the test further
    // down, which can also tell whether this application has the required text.
    if (state == UploaderState::termsRequired && !(s && s->pdpaRequired))
        out << Kind::of(Case::pdpaRequired);
    // A captive network wins over offline, even when the two sources disagree.
    if (state == UploaderState::captive || in.netIssue == UploaderState::captive)
        out << Kind::of(Case::captive);
    else if (state == UploaderState::offline || in.netIssue == UploaderState::offline)
        out << Kind::of(Case::offline);
    if (state == UploaderState::quotaBytes)
        out << Kind::of(Case::quotaBytes);
    if (in.snapshot.quotaJobs)
        out << Kind::of(Case::quotaJobs);
    if (in.snapshot.tooLarge)
        out << Kind::tooLarge(in.snapshot.tooLarge->name, in.snapshot.tooLarge->limitMB);
    if (s) {
        const std::optional<QUrl> url = StudioBannerItem::downloadURL(s->versions.downloadUrl, in.base);
        if (s->appState == VersionState::belowMin)
            out << Kind::appBelowMin(url);
        else if (s->appState == VersionState::older)
            out << Kind::appOlder(s->versions.latestApp, url);
        if (s->pluginState == VersionState::older && in.pluginCarried)
            out << Kind::of(Case::pluginOlder);
        // Consent can be given here only if the application carries the version the studio
        // requires; otherwise the banner asks for an update and takes the download address along.
        if (s->pdpaRequired)
            out << (s->pdpaCurrent == PDPA::appVersion() ? Kind::of(Case::pdpaRequired) : Kind::pdpaNeedsUpdate(url));
    }
    if (in.pluginRestartNeeded)
        out << Kind::of(Case::pluginJustUpdated);
    // Needs both a start time and waiting photos. After 299 seconds nothing is raised; from 300
    // the banner says 5 minutes, and it still does at 359, as the division drops the rest.
    if (in.snapshot.stuckSince && in.snapshot.pending > 0) {
        const qint64 stuck = in.snapshot.stuckSince->secsTo(in.now);
        if (stuck >= stuckAfter)
            out << Kind::stuck(int(stuck / 60), in.snapshot.pending);
    }
    if (in.pluginSilence && in.pluginSilence->first >= 10)
        out << (in.pluginSilence->second ? Kind::pluginNotSending(in.pluginSilence->first)
                                         : Kind::pluginSilent(in.pluginSilence->first));
    if (in.snapshot.nameClash)
        out << Kind::nameClash(*in.snapshot.nameClash);
    return out;
}

QList<StudioBannerItem> BannerBoard::items(const BannerInputs& in, QSet<QString>& dismissed)
{
    QSet<QString> seen;
    QList<StudioBannerItem> out;
    for (const Kind& kind : kinds(in)) {
        if (seen.contains(kind.key()))
            continue;
        // Keys of dismissed banners are recorded too, since the pruning of `dismissed` below
        // relies on a complete set of raised keys.
        seen.insert(kind.key());
        StudioBannerItem item = StudioBannerItem::make(kind, in.studio, in.pluginCarried);
        if (kind.kind == Case::stuck && !in.snapshot.lastError.isEmpty())
            item.detail = in.snapshot.lastError + QStringLiteral(" · ") + item.detail;
        // The download address serves as a fallback, used only when the banner came without
        // actions of its own.
        if (kind.kind == Case::pluginOlder && item.actions.isEmpty() && in.studio) {
            if (const auto url = StudioBannerItem::downloadURL(in.studio->versions.downloadUrl, in.base))
                item.actions = {BannerAction::openDownload(*url)};
        }
        if (item.actions.contains(BannerAction::of(BannerAction::Case::sendReport)))
            addReportState(item, in.report);
        out << item;
    }
    // Changes the caller's set: a dismissal is forgotten once its condition is no longer raised,
    // so the banner shows again if the condition returns.
    dismissed.intersect(seen);
    out.removeIf([&](const StudioBannerItem& item) { return dismissed.contains(item.id); });
    std::stable_sort(out.begin(), out.end(),
                     [](const StudioBannerItem& a, const StudioBannerItem& b) { return rank(a.level) < rank(b.level); });
    return out;
}

void BannerBoard::rebuild()
{
    const QList<StudioBannerItem> next = items(m_inputs(), m_dismissed);
    if (next == m_banners)
        return;
    m_banners = next;
    emit bannersChanged();
}

void BannerBoard::dismiss(const StudioBannerKind& kind)
{
    const QString key = kind.key();
    // Stored before the signals go out, so that a rebuild started by a listener already finds the
    // key.
    m_dismissed.insert(key);
    if (kind.kind == Case::pluginJustUpdated)
        emit updateNoticeDismissed();
    if (key == QLatin1String("pluginSilent")) {
        // The silence is governed by the time of its dismissal, not by the set.
        emit silenceDismissed();
        m_dismissed.remove(key);
    }
    if (key == QLatin1String("nameClash"))
        emit nameClashDismissed();
    rebuild();
}
