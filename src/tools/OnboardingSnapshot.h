#pragma once

#include "platform/Tint.h"
#include "tools/OnboardingModel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the first-run screen shows at one moment, read from the set-up model:
// each row's state and texts and which parts of each step are open.
struct OnboardingSnapshot {
    enum class Row { done, current, pending };
    struct Line {
        QString text;
        Tint tint = Tint::green;
        bool operator==(const Line&) const = default;
    };
    struct Folder {
        QString path;
        QString shown; // with the home folder as "~"
        bool operator==(const Folder&) const = default;
    };
    int step = 1;
    bool busy = false;
    // The header's second line.
    QString subtitle;
    Row rows[3] = {Row::current, Row::pending, Row::pending};
    bool lookAgain[3] = {false, false, false};
    bool startEnabled = false;

    // Step 1.
    bool agreementOpen = true;
    QString agreementDetail;
    bool scrolledToEnd = false;
    std::optional<QUrl> termsURL;

    // Step 2: the plug-in and the photo folders, or the folders alone on a
    // build that carries no plug-in.
    QString pluginTitle;
    bool pluginOpen = false;
    QString pluginDetail;
    bool installButton = false;
    bool installing = false;
    QString installLabel;
    QString installSymbol; // the plug-in, or a folder where only folders are made
    std::optional<Line> resultLine;
    bool lightroomNotice = false;
    QList<Folder> folders;   // empty until the folders are ready
    std::optional<Folder> modules; // with the restart hint, on step 2 only, where a plug-in is carried
    bool nextButton = false; // on step 2 once the folders are ready

    // Step 3.
    bool codePanel = false;
    QString codeDraft;
    std::optional<QString> error;
    bool submitEnabled = false;
    std::optional<StudioInfo> studio; // the studio card, on step 4

    bool operator==(const OnboardingSnapshot&) const;

    static OnboardingSnapshot of(const OnboardingModel& model, const QDateTime& now);
    // `pluginCarried`: the build carries a plug-in to install.
    static OnboardingSnapshot of(const OnboardingState& state, const AppPaths& paths, bool lrClassicMissing,
                                 bool pluginCarried, const std::optional<QUrl>& termsURL, const QDateTime& now);

    // The texts of the rows.
    static QString agreementDetailOf(const OnboardingState& state, const QDateTime& now);
    static QString pluginDetailOf(const OnboardingState& state, bool pluginCarried);
    static std::optional<Line> resultLineOf(const std::optional<PluginInstallResult>& result, bool pluginCarried);
    // "วันนี้ 09:05" on the same day, else "7 ก.ค. 09:05".
    static QString when(const QDateTime& date, const QDateTime& now);

    // Sample screens for drawing the page without live services: each step
    // for a build that carries the plug-in, and again with the prefix
    // "noplugin-" for one that carries none (its second step makes folders).
    static QStringList demoStates();
    static OnboardingSnapshot demo(const QString& state);
};
