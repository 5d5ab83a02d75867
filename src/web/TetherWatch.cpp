/*
 * Runs the scan in the background and stores its result; m_scanning bars a second scan meanwhile,
 * and m_lastScan spaces the starts.
 */
#include "web/TetherWatch.h"

#include "core/Background.h"

TetherWatch::TetherWatch(QString dir, Scan scan, QObject* parent)
    : QObject(parent)
    , m_dir(std::move(dir))
    , m_scan(std::move(scan))
{
}

void TetherWatch::step(const QDateTime& now)
{
    if (m_scanning)
        return;
    if (m_lastScan && m_lastScan->msecsTo(now) < spacingSecs * 1000)
        return;
    m_scanning = true;
    m_lastScan = now;
    // The job works on copies, so it reads no member while step() may run.
    inBackground(
        this, [scan = m_scan, dir = m_dir, now] { return scan(dir, now); },
        [this](std::optional<TetherBurst> burst) {
            m_burst = burst;
            m_scanning = false;
            emit scanned();
        });
}
