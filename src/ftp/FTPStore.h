#pragma once

#include "ftp/FTPInboxCount.h"
#include "ftp/FTPReceivedLedger.h"
#include "ftp/FTPRoute.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

class FTPEventLog;
class HeapMemory;
class FTPProblem;
class FTPTally;

// The store pipeline: where a finished upload ends up (the inbox, or
// resized into the job folder on the direct route, or set aside), the
// counting of what arrived and the inbox count. Resizes run on a pool of
// about one thread per core, the inbox listings on a worker of their own;
// everything else on the main thread. Once the resizes of a burst are over
// and none followed for a while, the memory their decodes freed goes back to
// the system.
class FTPStore final : public QObject {
    Q_OBJECT
public:
    enum class Result {
        stored,  // stored, moved, resized (or the self-test file deleted)
        suspect, // set aside in _suspect
        failed,  // could not be put in place
        noSpace, // no room on the disk for it: the camera should send it again
    };

    // The camera's reply to a stored upload.
    static QString replyText(Result result);

    // One finished upload, as a session hands it over.
    struct Upload {
        QString temp;         // the closed temporary file
        QString name;         // the safe file name
        qint64 bytes = 0;
        double seconds = 0;   // from STOR to the end of the data
        bool isTest = false;  // the self-test's own file from this machine
        QString ip;
        bool local = false;   // the peer is this machine (loopback)
    };

    // Where files go now, read at each upload.
    struct Destination {
        FTPRoute route = FTPRoute::lightroom;
        QString inboxDir; // the Lightroom route's folder
        QString jobDir;   // the direct route's job folder
        QString dir() const { return route == FTPRoute::direct ? jobDir : inboxDir; }
    };

    // `heap` gives freed memory back `heapQuietMs` after the last resize;
    // `listings` runs the inbox listings (by default on their own worker).
    FTPStore(std::function<Destination()> destination, FTPTally& tally, FTPProblem& problem, FTPEventLog& events,
             HeapMemory& heap, int heapQuietMs, FTPInboxCount::Start listings = {}, QObject* parent = nullptr);
    // Waits for the resizes under way.
    ~FTPStore() override;

    // A new hidden temporary file name in the destination folder (created).
    QString tempPath(const QString& name);
    // The size of a recently stored file of that safe name.
    std::optional<qint64> storedSize(const QString& safeName) const;
    // Puts a finished upload in place; `reply` gets the result once (at once,
    // or after the resize on the direct route).
    void store(const Upload& upload, std::function<void(Result)> reply);
    // Removes hidden temporary files that an earlier run left behind (it
    // stopped mid-upload) from the inbox and from every job folder directly
    // inside `outRoot`, off the main thread. Call before the first camera can
    // connect: files made from then on are kept.
    void sweepTemps(const QString& inboxDir, const QString& outRoot);
    // Counts the files waiting in the inbox (Lightroom route) off the main
    // thread; the tally has the count when the listing is done.
    void recount();
    // `pending` means something else on each route: counts it anew.
    void routeChanged(FTPRoute route);

    static QString uploadDetail(const QString& name, qint64 bytes, double seconds);

signals:
    // A photo is in place for the next step.
    void received(const QString& path, FTPRoute route, const QString& ip);

private:
    enum class ResizeOutcome { resized, setAside, kept, noSpace, resent };

    void burstOver();
    void counted(const QString& name, qint64 bytes, double seconds, const QString& ip, bool local);
    void remember(const QString& name, qint64 bytes);
    void storeMoved(const Upload& upload, const QString& safe, const QString& dir, FTPRoute route,
                    const std::function<void(Result)>& reply);
    void move(const Upload& upload, const QString& safe, const QString& dir, FTPRoute route,
              const std::function<void(Result)>& reply);
    void resent(const Upload& upload, const QString& safe, const std::function<void(Result)>& reply);
    void storeFailed(const Upload& upload, const QString& safe);
    void storeSuspect(const Upload& upload, const QString& safe, const std::function<void(Result)>& reply);
    void storeDirect(const Upload& upload, const QString& safe, const std::function<void(Result)>& reply);
    // On a worker thread: the photo resized into the job folder, or set aside.
    ResizeOutcome resize(const Upload& upload, const QString& safe, const QString& full, const QString& thumb,
                         const QString& jobDir);
    void resized(const Upload& upload, const QString& safe, const QString& full, ResizeOutcome outcome,
                 const std::function<void(Result)>& reply);

    const std::function<Destination()> m_destination;
    FTPTally& m_tally;
    FTPProblem& m_problem;
    FTPEventLog& m_events;
    HeapMemory& m_heap;
    QTimer m_heapQuiet; // from the last resize of a burst to the heap's release
    QSet<QString> m_reserved;             // output names of resizes under way
    QList<QPair<QString, qint64>> m_sizes; // the last stored files
    FTPReceivedLedger m_ledger; // what the job folders were given (direct route)
    FTPInboxCount m_inboxCount;
    QThreadPool m_resizes;      // resizes, comparisons and sweeps
};
