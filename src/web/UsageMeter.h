#pragma once

#include "web/StatusBody.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Today's upload figures of this machine, counted by the uploader and sent
// with the status report. Kept in memory only: a restart begins a fresh day.
struct UsageMeter {
    QString day; // empty in a new meter
    qint64 up = 0;
    qint64 lmax = 0;
    double stallSec = 0;
    qint64 backlog = 0;
    QList<qint64> samples; // today's latencies in whole seconds, at most 2,000
    std::optional<QDateTime> lastTick;

    static constexpr int maxSamples = 2000;

    // "yyyy-MM-dd" of a time in GMT+7.
    static QString thaiDay(const QDateTime& t);

    // Starts a new day when `now` lies in another day.
    void roll(const QDateTime& now);
    // One finished full-size upload.
    void noteUpload(double latency, const QDateTime& now);
    // One status tick with the pending count and the time of the last success.
    void noteTick(qint64 pending, const std::optional<QDateTime>& lastSuccessAt, const QDateTime& now);
    // Today's summary; does not change the meter.
    UsageDay body(const QDateTime& now) const;

    bool operator==(const UsageMeter&) const = default;
};
