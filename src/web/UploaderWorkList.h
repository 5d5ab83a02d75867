#pragma once

#include "web/TaskOwner.h"
#include "web/UploadPass.h"
#include "web/UploaderConfig.h"
#include "web/UploaderRecords.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UploaderJournal;
class UploaderLimits;
class UploaderLists;
class UploaderReconciler;
class UploaderScan;
class WebAPI;

// From the latest scan to the photos of a pass: each job folder gets its
// event on the web (created, or found there), events are compared with the
// web where due, photos over the size limit are refused, and the rest come
// out oldest job first, each job's photos oldest first. Used on the
// uploader's thread.
class UploaderWorkList {
public:
    // One photo to send in a pass.
    struct Item {
        QString code;   // the event
        QString folder; // the job folder (composed name)
        LocalFile file;
        bool needFull = true;
        bool needThumb = true;
    };

    UploaderWorkList(WebAPI& api, const UploaderConfig& config, UploaderLists& lists, UploaderLimits& limits, UploaderScan& scan,
                     UploaderReconciler& reconciler, UploaderJournal& journal, TaskOwner& tasks);

    // The photos `pass` sends, from the latest scan.
    QCoro::Task<QList<Item>> build(std::shared_ptr<UploadPass> pass);
    // The event of a job folder: created on the web (or found there) and
    // recorded; nothing when the back end refused, which holds the folder back.
    QCoro::Task<std::optional<QString>> ensureJob(QString folder, std::shared_ptr<UploadPass> pass);

    // Events created or found since the last call.
    QList<NewJob> takeNewJobs();

private:
    WebAPI& m_api;
    const UploaderConfig& m_config;
    UploaderLists& m_lists;
    UploaderLimits& m_limits;
    UploaderScan& m_scan;
    UploaderReconciler& m_reconciler;
    UploaderJournal& m_journal;
    TaskOwner& m_tasks;
    QList<NewJob> m_newJobs;
};
