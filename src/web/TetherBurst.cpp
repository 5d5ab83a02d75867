/*
 * Finds the latest run of closely spaced shots from file modification times alone. scan() visits
 * the folder and then its direct subfolders, gathers the times of files that match exts() and fall
 * in a window around `now`, and walks those times from newest to oldest to see where the run
 * begins. Nothing is kept between calls but the constant extension set.
 */
#include "web/TetherBurst.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 windowSecs = 7200;   // shots older than this are left out
constexpr qint64 futureSecs = 60;     // clock skew allowed for a shot's time
constexpr qint64 burstGapSecs = 600;  // a longer gap ends the burst

} // namespace

const QSet<QString>& TetherBurst::exts()
{
    static const QSet<QString> set{
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("cr2"),  QStringLiteral("cr3"),
        QStringLiteral("nef"), QStringLiteral("nrw"),  QStringLiteral("arw"),  QStringLiteral("srf"),
        QStringLiteral("sr2"), QStringLiteral("raf"),  QStringLiteral("dng"),  QStringLiteral("rw2"),
        QStringLiteral("orf"), QStringLiteral("pef"),  QStringLiteral("srw"),  QStringLiteral("3fr"),
        QStringLiteral("iiq"), QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"),
        QStringLiteral("tiff")};
    return set;
}

std::optional<TetherBurst> TetherBurst::scan(const QString& dir, const QDateTime& now)
{
    const QDateTime cutoff = now.addSecs(-windowSecs);
    const QDateTime latest = now.addSecs(futureSecs);
    QList<QDateTime> dates;
    QStringList pending{dir};
    for (int level = 0; !pending.isEmpty() && level < 2; ++level) {
        QStringList next;
        for (const QString& folder : std::as_const(pending)) {
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
            for (const QFileInfo& entry : entries) {
                if (entry.isSymLink() || entry.isHidden())
                    continue;
                const QDateTime modified = entry.lastModified();
                if (!modified.isValid())
                    continue;
                if (entry.isDir()) {
                    // Only level 0 queues folders, so the walk ends after two rounds. A folder's
                    // own time moves when entries are added or removed, so an old one is skipped
                    // without being listed.
                    if (level == 0 && modified >= cutoff && !entry.fileName().startsWith(u'_'))
                        next.append(entry.filePath());
                } else if (entry.isFile()) {
                    if (modified >= cutoff && modified <= latest && exts().contains(entry.suffix().toLower()))
                        dates.append(modified);
                }
            }
        }
        pending = next;
    }
    if (dates.isEmpty())
        return std::nullopt;
    std::sort(dates.begin(), dates.end(), std::greater<>());
    QDateTime start = dates.first();
    // `start` moves back while the next older shot lies at most 600 s before it. For 10:30, 10:25,
    // 10:08 and 10:05 it stops at 10:25: 10:08 is 17 minutes off, and older shots are farther
    // still, so no break is needed.
    for (const QDateTime& d : std::as_const(dates)) {
        if (d.msecsTo(start) <= burstGapSecs * 1000)
            start = d;
    }
    return TetherBurst{start, dates.first()};
}
