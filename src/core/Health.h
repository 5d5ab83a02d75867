#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The auto-send controller's health snapshot: one light per area with its
// Thai line, plus the figures the health check measured. Health{} is the
// "nothing checked yet" state.
struct Health {
    enum class State { ok, warn, bad, unknown };

    State plugin = State::unknown;
    QString pluginText = QStringLiteral("ยังไม่ตรวจ");
    State folder = State::unknown;
    QString folderText = QStringLiteral("ยังไม่ตรวจ");
    State net = State::unknown;
    QString netText = QStringLiteral("ยังไม่ตรวจ");
    State cloud = State::unknown;
    QString cloudText = QStringLiteral("ยังไม่ตรวจ");
    QString pluginOut;                   // output folder the plug-in reports
    std::optional<bool> pluginWatching;  // none when unknown
    std::optional<QDateTime> pluginLast; // the plug-in's last log activity
    // The application carries the Lightroom plug-in or one is installed;
    // without, no plug-in can be at work and its silence means nothing.
    bool pluginPossible = true;
    std::optional<int> netMs;            // network latency
    std::optional<int> cloudMs;          // web back-end latency
    std::optional<qint64> diskFree;      // free disk space in bytes

    bool operator==(const Health&) const = default;
};
