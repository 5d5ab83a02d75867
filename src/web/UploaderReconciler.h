#pragma once

#include "web/TaskOwner.h"
#include "web/UploaderConfig.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class UploaderJournal;
class UploaderLists;
class UploaderScan;
class WebAPI;

// Brings the uploader's records in line with the web: an event's ledger
// against the photos the web lists (sent photos the web lost are sent again,
// photos the web already holds are not; another machine's photo under the
// same name is told), and the list of job folders deleted on the web
// (".state/trash.tsv"). It remembers when each event was last compared and
// which comparisons are due. Used on the uploader's thread.
class UploaderReconciler {
public:
    UploaderReconciler(WebAPI& api, const UploaderConfig& config, UploaderLists& lists, UploaderScan& scan,
                       UploaderJournal& journal, TaskOwner& tasks);

    // Called with a job folder whose event the web no longer knows.
    std::function<void(const QString& folder)> onEventGone;

    // Whether event `code` is compared in a pass that started at `started`:
    // when asked for, when a full pass sees recent photos, the first time an
    // event has pending or recent photos, and then at most every
    // config.reconcileEvery seconds while photos are pending.
    bool due(const QString& code, bool pending, bool recent, bool full, const QDateTime& started) const;
    void want(const QString& code) { m_wanted.insert(code); }
    const QSet<QString>& wanted() const { return m_wanted; }
    const QHash<QString, QDateTime>& lastCompared() const { return m_last; }

    // Compares one event with the web.
    QCoro::Task<void> reconcile(QString code);

    // The deleted-folder list is read again after the pass.
    void wantTrash() { m_trashWanted = true; }
    bool trashWanted() const { return m_trashWanted; }
    // Reads the deleted-folder list from the web and keeps it; nothing when
    // the web could not be read.
    QCoro::Task<std::optional<QSet<QString>>> refreshTrash();

private:
    QDateTime now() const { return m_config.clock(); }

    WebAPI& m_api;
    const UploaderConfig& m_config;
    UploaderLists& m_lists;
    UploaderScan& m_scan;
    UploaderJournal& m_journal;
    TaskOwner& m_tasks;
    QHash<QString, QDateTime> m_last;
    QSet<QString> m_wanted;
    bool m_trashWanted = false;
};
