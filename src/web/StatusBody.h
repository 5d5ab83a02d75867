#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Today's usage figures of this machine, part of the status report.
struct UsageDay {
    QString day;     // "yyyy-MM-dd" in GMT+7
    qint64 up = 0;   // full-size photos uploaded that day
    qint64 l50 = 0;  // median upload latency, whole seconds
    qint64 lmax = 0; // largest upload latency, whole seconds
    qint64 stall = 0; // minutes during which photos waited and nothing succeeded
    qint64 backlog = 0; // largest number of waiting photos seen

    QJsonObject toJson() const;
    // Nothing unless every key is present with its type.
    static std::optional<UsageDay> fromJson(const QJsonObject& o);

    bool operator==(const UsageDay&) const = default;
};

// The device status report sent to the studio's back end.
struct StatusBody {
    qint64 pending = 0;
    qint64 failed24h = 0;
    QString lastError;
    bool pluginAlive = false;
    QString lastPassAt; // ISO 8601 in UTC: the last pass, or the time of posting before the first
    QString mode;       // "lr", "ftp", "ftpDirect" or "idle"
    QString line;
    QString deviceName;
    std::optional<UsageDay> usage; // left out of the JSON when absent

    QJsonObject toJson() const;
    // Nothing unless every key but "lastPassAt" and "usage" is present with its type.
    static std::optional<StatusBody> fromJson(const QJsonObject& o);

    bool operator==(const StatusBody&) const = default;
};
