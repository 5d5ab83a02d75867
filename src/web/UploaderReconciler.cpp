/*
 * Compares the photos on disk and their ledger rows with what the web lists, and corrects the rows
 * so that lost photos are sent again and present ones are not. due() decides from the wishes and
 * times kept here whether an event's turn has come; reconcile() then asks the web, finds the local
 * files and settles them one by one. Both waits let other work change the ledger, so rows are read
 * only after them, and those finished since the question was asked are left alone. refreshTrash()
 * separately replaces the list of deleted folders, on disk and in memory.
 */
#include "web/UploaderReconciler.h"

#include "core/FolderKeys.h"
#include "web/TrashScan.h"
#include "web/UploaderFiles.h"
#include "web/UploaderJournal.h"
#include "web/UploaderLists.h"
#include "web/UploaderRetry.h"
#include "web/UploaderScan.h"
#include "web/WebAPI.h"

namespace {

// Whether a ledger time (as UploaderFiles::iso writes it) is not earlier than `since`.
bool finishedSince(const QString& at, const QDateTime& since)
{
    // Text that is not a time, such as "-", parses as invalid and counts as not finished since.
    const QDateTime t = QDateTime::fromString(at, Qt::ISODate);
    return t.isValid() && t >= since;
}

} // namespace

// References are kept, not copies, so the six objects must outlive this one.
UploaderReconciler::UploaderReconciler(WebAPI& api, const UploaderConfig& config, UploaderLists& lists, UploaderScan& scan,
                                       UploaderJournal& journal, TaskOwner& tasks)
    : m_api(api)
    , m_config(config)
    , m_lists(lists)
    , m_scan(scan)
    , m_journal(journal)
    , m_tasks(tasks)
{
}

bool UploaderReconciler::due(const QString& code, bool pending, bool recent, bool full, const QDateTime& started) const
{
    // Goes before the interval test, so a wish or a full pass with recent photos is not held up by
    // a comparison made moments ago.
    if (m_wanted.contains(code) || (recent && full))
        return true;
    const auto last = m_last.constFind(code);
    if (last == m_last.cend())
        return pending || recent;
    // Recent photos alone no longer suffice after the first comparison. With reconcileEvery at 300
    // and the last one at 12:00:00, a pass begun at 12:04:59 is too early and one at 12:05:00 is
    // due.
    return pending && double(last->msecsTo(started)) / 1000.0 >= m_config.reconcileEvery;
}

QCoro::Task<void> UploaderReconciler::reconcile(QString code)
{
    m_lists.load();
    const std::optional<QString> folder = m_lists.folderOf(code);
    if (!folder)
        co_return;
    // A pass left behind may still finish photos while the list is on its
    // way: rows finished since it was asked for are newer than the list.
    const QDateTime asked = QDateTime::fromString(UploaderFiles::iso(now()), Qt::ISODate);
    QCoro::Task<ApiResult<QList<WebPhoto>>> listing = UploaderRetry::answer(m_tasks, m_api.photos(code));
    const ApiResult<QList<WebPhoto>> r = co_await listing;
    // Set after the answer, whether good or bad, so an event that keeps failing waits out the
    // interval too.
    m_last.insert(code, now());
    m_wanted.remove(code);
    if (!r.ok()) {
        if (r.error().code == ApiCode::not_found) {
            // The callback is optional; the deleted-folder list is wanted either way.
            if (onEventGone)
                onEventGone(*folder);
            m_trashWanted = true;
        }
        co_return;
    }
    QHash<QString, qint64> web;
    for (const WebPhoto& p : r.value())
        web.insert(p.name, p.size);

    QCoro::Task<QList<LocalFile>> finding = m_scan.filesOf(*folder);
    // A second wait. The rows are looked up after it, in the loop, and so include photos finished
    // meanwhile.
    const QList<LocalFile> files = co_await finding;

    const QString stamp = UploaderFiles::iso(now());
    int missing = 0;
    int onWeb = 0;
    for (const LocalFile& f : files) {
        const std::optional<LedgerRow> row = m_lists.row(code, f.name);
        // Asked at 12:00:05, a photo finished at 12:00:07 may be absent from the list. Without
        // this test its row would be reset and the photo sent twice.
        if (row && row->fullDone() && finishedSince(row->fullAt, asked))
            continue;
        const bool matches = row && row->same(f);
        const auto listed = web.constFind(f.name);
        const bool isListed = listed != web.cend();
        if (row && row->fullDone()) {
            // Another machine's photo under this name; a size the web did not
            // give (-1) says nothing about that.
            if (matches && isListed && *listed >= 0 && *listed != f.size) {
                // The web's size is part of the key, so a clash with yet another version is a new
                // message. The advice depends on whether the plugin is in use.
                m_journal.logOnce(QStringList{QStringLiteral("clash"), code, f.name, QString::number(*listed)}.join(QLatin1Char('\t')),
                                  QStringLiteral("⚠ ชื่อไฟล์ ") + f.name + QStringLiteral(" ซ้ำกับอีกเครื่องในงาน ") + *folder
                                      + QStringLiteral(" — รูปของเครื่องนี้บนเว็บถูกทับ ")
                                      + (m_journal.pluginCarried()
                                             ? QStringLiteral("(ตั้งชื่อไฟล์ในปลั๊กอินให้ต่างกันต่อเครื่อง)")
                                             : QStringLiteral("(ตั้งชื่อไฟล์ในกล้องหรือตอน export ให้ต่างกันต่อเครื่อง)")));
                m_journal.snap().nameClash = f.name;
                continue;
            }
            if (!isListed) {
                // Applies even if the file has changed since it was sent: the web has neither
                // version.
                LedgerRow again = *row;
                again.fullAt = QStringLiteral("-");
                again.thumbAt = QStringLiteral("-");
                m_lists.setRow(code, f.name, again);
                ++missing;
                continue;
            }
        }
        // matches implies that a row exists, which makes the access behind it valid. Rows already
        // done for this version are not rewritten and keep their digest and time.
        if (isListed && *listed == f.size && !(matches && row->fullDone())) {
            const QString thumbAt = matches && row->thumbDone() ? row->thumbAt : QStringLiteral("-");
            m_lists.setRow(code, f.name, LedgerRow{f.size, f.mtimeKey(), QStringLiteral("-"), stamp, thumbAt});
            ++onWeb;
        }
    }
    const QString prefix = QStringLiteral("↺ เทียบกับเว็บ: ") + *folder;
    if (onWeb > 0)
        m_journal.log(prefix + QStringLiteral(" มีรูปเต็มบนเว็บแล้ว ") + QString::number(onWeb) + QStringLiteral(" รูป (ไม่ส่งซ้ำ)"));
    if (missing > 0)
        m_journal.log(prefix + QStringLiteral(" ไม่พบบนเว็บ ") + QString::number(missing) + QStringLiteral(" รูป — จะส่งใหม่"));
    m_journal.publish();
}

QCoro::Task<std::optional<QSet<QString>>> UploaderReconciler::refreshTrash()
{
    m_lists.load();
    QCoro::Task<ApiResult<QList<WebTrashItem>>> listing = UploaderRetry::answer(m_tasks, m_api.trash());
    const ApiResult<QList<WebTrashItem>> r = co_await listing;
    if (!r.ok())
        co_return std::nullopt;
    const QDateTime t = now();
    QString text;
    QSet<QString> set;
    for (const WebTrashItem& item : r.value()) {
        const QString& name = item.name;
        // Such names are left out of both the file and the set, which therefore always agree.
        if (name.isEmpty() || name.contains(QLatin1Char('\t')) || name.contains(QLatin1Char('\n'))
            || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('/')))
            continue;
        // A time that is not an ISO date is replaced by the time of this reading, so the column is
        // always filled.
        const QString time = TrashScan::isoDate(item.time) ? item.time.trimmed() : UploaderFiles::iso(t);
        text += time + QLatin1Char('\t') + (item.hidden ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') + name + QLatin1Char('\n');
        set.insert(FolderKeys::nfcKey(name));
    }
    const QString path = m_lists.dir() + QStringLiteral("/.state/trash.tsv");
    if (!UploaderFiles::writeAtomic(path, text))
        m_journal.noteWriteFailure(path);
    m_lists.setTrashSet(set);
    // Reached only after a good answer; an early return leaves the wish standing.
    m_trashWanted = false;
    co_return set;
}
