/*
 * Counts a folder's files in the background, one listing at a time. ask() starts a listing or
 * leaves its folder in m_next; listed() takes the result and starts the waiting one. Each listing
 * gets a generation number, and its count is emitted only when that lies above m_floor.
 */
#include "ftp/FTPInboxCount.h"

#include "core/Background.h"

#include <QDirIterator>

#include <utility>

FTPInboxCount::FTPInboxCount(Start start, QObject* parent)
    : QObject(parent)
    , m_start(std::move(start))
{
    m_worker.setMaxThreadCount(1);
    if (!m_start)
        m_start = [this](std::function<void()> job) { m_worker.start(std::move(job)); };
}

void FTPInboxCount::ask(const QString& dir)
{
    if (m_listing)
        m_next = dir;
    else
        list(dir);
}

void FTPInboxCount::forget()
{
    // With listing 3 running the floor becomes 3, so its count is dropped while listing 4 passes.
    // m_listing stays set because that job still returns through listed().
    m_next.reset();
    m_floor = m_started;
}

qint64 FTPInboxCount::filesIn(const QString& dir)
{
    qint64 files = 0;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.startsWith(QLatin1Char('.')) && !name.startsWith(QLatin1Char('_')))
            ++files;
    }
    return files;
}

void FTPInboxCount::list(const QString& dir)
{
    m_listing = true;
    const quint64 generation = ++m_started;
    inBackgroundVia(
        m_start, this, [dir] { return filesIn(dir); },
        [this, generation](qint64 files) { listed(generation, files); });
}

void FTPInboxCount::listed(quint64 generation, qint64 files)
{
    m_listing = false;
    if (generation > m_floor) {
        m_floor = generation;
        emit counted(files);
    }
    // Emptied before the listing starts, so the folder asked for is listed once.
    if (m_next)
        list(*std::exchange(m_next, std::nullopt));
}
