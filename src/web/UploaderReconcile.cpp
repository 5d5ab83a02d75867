// Bringing the uploader's view in line with the web: one event's ledger
// against its photo list, and the list of job folders deleted on the web.
#include "web/UploaderWorker.h"

#include "core/FolderKeys.h"
#include "web/TrashScan.h"
#include "web/UploaderFiles.h"

// Works through the photos on disk, not the ledger: rows whose file is gone locally stay as they
// are. A listed photo can be adopted as sent, and a sent one that is no longer listed is made
// pending again.
QCoro::Task<void> UploaderWorker::reconcile(QString code)
{
    loadState();
    const std::optional<QString> folder = m_lists.folderOf(code);
    if (!folder)
        co_return;
    QCoro::Task<ApiResult<QList<WebPhoto>>> listing = answer(m_api.photos(code));
    const ApiResult<QList<WebPhoto>> r = co_await listing;
    // Noted even when the answer is an error, so a failing comparison counts as made and is no
    // longer wanted.
    m_lastReconcile.insert(code, now());
    m_reconcileWanted.remove(code);
    if (!r.ok()) {
        // Only not_found says the event is gone. Other errors prove nothing about it and leave the
        // ledger alone.
        if (r.error().code == ApiCode::not_found) {
            forgetJob(*folder);
            m_trashWanted = true;
        }
        co_return;
    }
    QHash<QString, qint64> web;
    for (const WebPhoto& p : r.value())
        web.insert(p.name, p.size);

    // The last scan is used if it holds the folder; otherwise the disk is scanned afresh with the
    // last pass's roots and age. Folders are compared by jobKey, the form folderOf returns.
    QList<LocalFile> files;
    bool found = false;
    for (const LocalJob& job : m_lastScan) {
        if (UploaderLists::jobKey(job.folder) == *folder) {
            files = job.files;
            found = true;
            break;
        }
    }
    if (!found) {
        QCoro::Task<QList<LocalJob>> scanning = scanned(m_lastRoots, m_lastMinAge, now());
        const QList<LocalJob> fresh = co_await scanning;
        for (const LocalJob& job : fresh) {
            if (UploaderLists::jobKey(job.folder) == *folder)
                files = job.files;
        }
    }

    const QString stamp = UploaderFiles::iso(now());
    int missing = 0;
    int onWeb = 0;
    for (const LocalFile& f : files) {
        const std::optional<LedgerRow> row = m_lists.row(code, f.name);
        const bool matches = row && row->same(f);
        const auto listed = web.constFind(f.name);
        const bool isListed = listed != web.cend();
        // A row marked as sent is checked for a clash or a loss first. What is left is a listed
        // photo whose size agrees, is unknown, or belongs to an older version of the file.
        if (row && row->fullDone()) {
            // Another machine's photo under this name; a size the web did not
            // give (-1) says nothing about that.
            if (matches && isListed && *listed >= 0 && *listed != f.size) {
                logOnce(QStringList{QStringLiteral("clash"), code, f.name, QString::number(*listed)}.join(QLatin1Char('\t')),
                        QStringLiteral("⚠ ชื่อไฟล์ ") + f.name + QStringLiteral(" ซ้ำกับอีกเครื่องในงาน ") + *folder
                            + QStringLiteral(" — รูปของเครื่องนี้บนเว็บถูกทับ (ตั้งชื่อไฟล์ในปลั๊กอินให้ต่างกันต่อเครื่อง)"));
                m_snap.nameClash = f.name;
                // The row stays marked as sent, so this machine does not send its photo over the
                // other one's.
                continue;
            }
            if (!isListed) {
                // Clearing both times makes the full photo and the thumbnail due again; size, time
                // and digest are kept.
                LedgerRow again = *row;
                again.fullAt = QStringLiteral("-");
                again.thumbAt = QStringLiteral("-");
                m_lists.setRow(code, f.name, again);
                ++missing;
                continue;
            }
        }
        // Adopts a photo the web already holds at the local size. With 5000000 bytes on both sides
        // and no row, the full photo is recorded as done now and is not sent. An equal size is the
        // only evidence, so the digest stays "-".
        if (isListed && *listed == f.size && !(matches && row->fullDone())) {
            // An earlier thumbnail counts only if the row describes this same version of the file.
            const QString thumbAt = matches && row->thumbDone() ? row->thumbAt : QStringLiteral("-");
            m_lists.setRow(code, f.name, LedgerRow{f.size, f.mtimeKey(), QStringLiteral("-"), stamp, thumbAt});
            ++onWeb;
        }
    }
    const QString prefix = QStringLiteral("↺ เทียบกับเว็บ: ") + *folder;
    if (onWeb > 0)
        log(prefix + QStringLiteral(" มีรูปเต็มบนเว็บแล้ว ") + QString::number(onWeb) + QStringLiteral(" รูป (ไม่ส่งซ้ำ)"));
    if (missing > 0)
        log(prefix + QStringLiteral(" ไม่พบบนเว็บ ") + QString::number(missing) + QStringLiteral(" รูป — จะส่งใหม่"));
    publish();
}

// When the web cannot be read, the former list and the wish for a new one both stay, so the next
// pass asks again.
QCoro::Task<std::optional<QSet<QString>>> UploaderWorker::refreshTrash()
{
    loadState();
    QCoro::Task<ApiResult<QList<WebTrashItem>>> listing = answer(m_api.trash());
    const ApiResult<QList<WebTrashItem>> r = co_await listing;
    if (!r.ok())
        co_return std::nullopt;
    const QDateTime t = now();
    QString text;
    QSet<QString> set;
    for (const WebTrashItem& item : r.value()) {
        const QString& name = item.name;
        // Tabs and line breaks would split a record of the file written below, and a slash cannot
        // be part of a single folder name.
        if (name.isEmpty() || name.contains(QLatin1Char('\t')) || name.contains(QLatin1Char('\n'))
            || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('/')))
            continue;
        const QString time = TrashScan::isoDate(item.time) ? item.time.trimmed() : UploaderFiles::iso(t);
        text += time + QLatin1Char('\t') + (item.hidden ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') + name + QLatin1Char('\n');
        // The set holds the key form for look-ups, while the file keeps the name as the web gave
        // it.
        set.insert(FolderKeys::nfcKey(name));
    }
    // A failed write is only noted; the list in memory is still replaced.
    if (!UploaderFiles::writeAtomic(m_dir + QStringLiteral("/.state/trash.tsv"), text))
        noteWriteFailure(m_dir + QStringLiteral("/.state/trash.tsv"));
    m_lists.setTrashSet(set);
    m_trashWanted = false;
    co_return set;
}
