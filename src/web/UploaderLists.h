#pragma once

#include "web/ApiCode.h"
#include "web/UploaderRecords.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The lists through which the uploader remembers its work, kept in memory and
// in its state folder:
//   jobs.tsv                job folder -> event code       "<folder>\t<code>\t<ISO time>"
//   skip.tsv                refused photos                 "<code>\t<name>\t<size>\t<mtime>\t<ApiCode>[\t<limitMB>]"
//   ledger/<code>.tsv       what the web holds of an event "<name>\t<size>\t<mtime>\t<md5>\t<fullAt>\t<thumbAt>"
//   removed/<code>.txt      names deleted on the web       "<name>"
//   .state/trash.tsv        job folders deleted on the web (read here, written by the uploader's refresh)
// Changes are appended as one line; files are rewritten whole only when
// compacted or replaced; readers skip unusable lines and let a later line win.
// Names are keyed in their one-line form (tsvField), so names holding TAB,
// CR or LF are written and looked up alike. Job folders are keyed by their
// composed Unicode form. Used on one thread.
class UploaderLists {
public:
    using Clock = std::function<QDateTime()>;

    UploaderLists(QString dir, Clock clock);

    // Called with the path of a state file whose change could not be written
    // (the change is kept in memory).
    std::function<void(const QString& path)> onWriteFailed;
    // Called with an event's count of photos whose full photo the web holds,
    // when its ledger is read and whenever the count changes.
    std::function<void(const QString& code, int sent)> onSentChanged;

    const QString& dir() const { return m_dir; }

    // Reads jobs, skips, removed names and the deleted-folder list, once.
    void load();

    // The key of a job folder in the lists.
    static QString jobKey(const QString& folder);
    const QMap<QString, QString>& jobs() const { return m_jobs; }
    std::optional<QString> code(const QString& folder) const;
    // The folder whose event is `code`, as keyed.
    std::optional<QString> folderOf(const QString& code) const;
    // Records the event of a folder; false when it was recorded already.
    bool setJob(const QString& folder, const QString& code);
    // Forgets a folder's event and rewrites jobs.tsv; false when none was recorded.
    bool forgetJob(const QString& folder);
    void writeJobs();

    // An event's ledger (read from its file on first use), keyed by name.
    const QHash<QString, LedgerRow>& ledger(const QString& code);
    std::optional<LedgerRow> row(const QString& code, const QString& name);
    // Returns how the event's count of full photos done changed (-1, 0 or 1).
    int setRow(const QString& code, const QString& name, const LedgerRow& row);
    void compact(const QString& code);
    int ledgerLines(const QString& code) const { return m_ledgerLines.value(code); }

    // Remembers a refusal; a too_large one records `tooLargeMB`.
    void setSkip(const QString& code, const LocalFile& file, ApiCode refusal, int tooLargeMB);
    std::optional<SkipRow> skip(const QString& code, const QString& name) const;
    // Whether a refusal still holds for this version of the photo under the
    // size limit `tooLargeMB`.
    bool skipped(const QString& code, const LocalFile& file, int tooLargeMB) const;
    // Whether a too_large row still refuses the photo under `tooLargeMB`.
    static bool stillTooLarge(const SkipRow& row, const LocalFile& file, int tooLargeMB);

    bool isRemoved(const QString& code, const QString& name) const;
    void addRemoved(const QString& code, const QString& name);

    // What changed since the last call, for those who keep results drawn
    // from the lists: whether the job list changed (or was read), and per
    // event code the keyed names (tsvField) whose ledger row, skip row or
    // removed mark changed.
    struct Changes {
        bool jobs = false;
        QHash<QString, QSet<QString>> names;
    };
    Changes takeChanges() { return std::exchange(m_changes, {}); }

    // Composed names of the job folders deleted on the web.
    const QSet<QString>& trashSet() const { return m_trashSet; }
    void setTrashSet(QSet<QString> set) { m_trashSet = std::move(set); }

private:
    void appendTo(const QString& path, const QString& line);
    void rewrite(const QString& path, const QString& text);
    QString ledgerPath(const QString& code) const;

    const QString m_dir;
    const Clock m_clock;
    bool m_loaded = false;
    QMap<QString, QString> m_jobs;
    QHash<QString, QHash<QString, LedgerRow>> m_ledgers;
    QHash<QString, int> m_ledgerLines;
    QHash<QString, int> m_sent; // per event code: rows whose full photo is done
    QHash<QString, SkipRow> m_skips; // "<code>\t<name>"
    QHash<QString, QSet<QString>> m_removed;
    QSet<QString> m_trashSet;
    Changes m_changes;
};
