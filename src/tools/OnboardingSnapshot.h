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
    struct Studio {
        QString name;
        QString status;
        QString contact;
        QString retention;
        bool operator==(const Studio&) const = default;
    };

    int step = 1;
    bool busy = false;
    Row rows[3] = {Row::current, Row::pending, Row::pending};
    bool lookAgain[3] = {false, false, false};
    bool startEnabled = false;

    // Step 1.
    bool agreementOpen = true;
    QString agreementDetail;
    bool scrolledToEnd = false;
    std::optional<QUrl> termsURL;

    // Step 2.
    bool pluginOpen = false;
    QString pluginDetail;
    bool installButton = false;
    bool installing = false;
    std::optional<Line> resultLine;
    bool lightroomNotice = false;
    QList<Folder> folders;   // empty until the folders are ready
    std::optional<Folder> modules; // with the restart hint and "next", on step 2 only

    // Step 3.
    bool codePanel = false;
    QString codeDraft;
    std::optional<QString> error;
    bool submitEnabled = false;
    std::optional<Studio> studio; // the studio card, on step 4

    bool operator==(const OnboardingSnapshot&) const;

    static OnboardingSnapshot of(const OnboardingModel& model, const QDateTime& now);
    static OnboardingSnapshot of(const OnboardingState& state, const AppPaths& paths, bool lrClassicMissing,
                                 const std::optional<QUrl>& termsURL, const QDateTime& now);

    // The texts of the rows.
    static QString agreementDetailOf(const OnboardingState& state, const QDateTime& now);
    static QString pluginDetailOf(const OnboardingState& state);
    static std::optional<Line> resultLineOf(const std::optional<PluginInstallResult>& result);
    // "วันนี้ 09:05" on the same day, else "7 ก.ค. 09:05".
    static QString when(const QDateTime& date, const QDateTime& now);

    // Sample screens for drawing the page without live services.
    static QStringList demoStates();
    static OnboardingSnapshot demo(const QString& state);
};
