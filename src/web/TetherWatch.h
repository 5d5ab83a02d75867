#pragma once

#include "web/TetherBurst.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Looks into the tether folder at most once a minute, off the main thread,
// and keeps the latest burst of shots it found (none when the last scan found
// no recent shot). Stepped by the web runtime's tick; main thread.
class TetherWatch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 spacingSecs = 60;

    using Scan = std::function<std::optional<TetherBurst>(const QString& dir, const QDateTime& now)>;

    explicit TetherWatch(QString dir, Scan scan = &TetherBurst::scan, QObject* parent = nullptr);

    const std::optional<TetherBurst>& burst() const { return m_burst; }
    bool scanning() const { return m_scanning; }
    // Starts a scan unless one runs or the last began less than a minute ago.
    void step(const QDateTime& now);

signals:
    // A scan finished (its result may equal the previous one).
    void scanned();

private:
    const QString m_dir;
    const Scan m_scan;
    std::optional<TetherBurst> m_burst;
    std::optional<QDateTime> m_lastScan;
    bool m_scanning = false;
};
