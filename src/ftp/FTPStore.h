#pragma once

#include "ftp/FTPEvent.h"
#include "ftp/FTPInboxCount.h"
#include "ftp/FTPMoveRecords.h"
#include "ftp/FTPReceivedLedger.h"
#include "ftp/FTPRoute.h"
#include "platform/PosixFileWriter.h"

#include <QList>
#include <QObject>
#include <QPair>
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
//
// On the direct route a photo is first taken in, one at a time on a worker
// of its own: the received file is renamed from its temporary name to a
// waiting one (".ftp-…resize") in the job folder of the moment, made then
// if need be; a resend of a photo the job folder already holds (or is about
// to) is dropped; otherwise its output name is promised and noted in the
// folder's list of received photos, with its sender. From then on it
// survives the application: the camera hears "226" at once, and a waiting
// file that the resize never reached (the application stopped, or the disk
// had no room) is resized at the next start, or when the disk has room
// again. However the application stops, one camera file never becomes two
// photos in the job folder.
//
// A resized photo is counted (today's figures, its camera's, an upload
// line in the FTP log followed by its record in today's figures on disk,
// which a later run reads back), and only then, once that line is written,
// does its waiting file go. A waiting file whose output was made before a
// stop is therefore counted at the next start unless the log holds its
// upload line: each photo counts once, wherever the application stopped.
// A photo an older version took in, which noted no sender, counts the same
// way, for no camera and with no transfer time.
//
// A file moved into the inbox (or into `_raw`) is moved on the intake
// worker too, after a resend check and a record of its move: the camera
// hears "226" once it is in place, and the record goes once its upload
// line is written. A record the next start finds tells of a file moved
// before the stop, counted then unless the log holds its upload line.
class FTPStore final : public QObject {
    Q_OBJECT
public:
    enum class Result {
        stored,  // stored, moved, resized (or the self-test file deleted)
        suspect, // set aside in _suspect
        failed,  // could not be put in place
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
        QByteArray digest;    // SHA-256 of the bytes as they arrived; empty when not taken
        bool byContent = false; // the camera gave no name of its own: named after `digest`
    };

    // Where files go now, read at each upload.
    struct Destination {
        FTPRoute route = FTPRoute::lightroom;
        QString inboxDir; // the Lightroom route's folder
        QString jobDir;   // the direct route's job folder
        QString dir() const { return route == FTPRoute::direct ? jobDir : inboxDir; }
    };

    // `heap` gives freed memory back `heapQuietMs` after the last resize;
    // `listings` runs the inbox listings (by default on their own worker);
    // the direct route writes its files through `files`.
    FTPStore(std::function<Destination()> destination, FTPTally& tally, FTPProblem& problem, FTPEventLog& events,
             HeapMemory& heap, int heapQuietMs, FTPInboxCount::Start listings = {},
             FileWriter& files = PosixFileWriter::shared(), QObject* parent = nullptr);
    // Waits for the resizes under way.
    ~FTPStore() override;

    // A new hidden temporary file name in the destination folder (created).
    QString tempPath(const QString& name);
    // Uploads go where a resend is told by its content (the direct route):
    // their bytes are hashed as they arrive.
    bool wantsDigest() const;
    // The size of a recently stored file of that safe name.
    std::optional<qint64> storedSize(const QString& safeName) const;
    // Puts a finished upload in place; `reply` gets the result once (on the
    // direct route as soon as the photo is taken in, before its resize).
    void store(const Upload& upload, std::function<void(Result)> reply);
    // Removes hidden temporary files that an earlier run left behind (it
    // stopped mid-upload or mid-resize) from the inbox, from every job folder
    // directly inside `outRoot` and from their thumbnail folders, resizes
    // the photos it took in but did not resize and counts the files it moved
    // but did not log, off the main thread. Call before the first camera can
    // connect: files made from then on are kept.
    void sweepTemps(const QString& inboxDir, const QString& outRoot);
    // Tries again the photos that wait for room on the disk: the first one,
    // by itself every `retryMs` while photos wait. All of them are tried as
    // soon as any resize succeeds.
    void retryWaiting();
    // Counts the files waiting in the inbox off the main thread; the tally
    // has the count when the listing is done: as `pending` on the Lightroom
    // route, as `leftInInbox` on the direct route (photos nothing resizes).
    void recount();
    // Counts the inbox for the route in use from scratch (at a start): until
    // that listing is in, the tally holds its files as not known.
    void countAnew();
    // `pending` means something else on each route: counts it anew.
    void routeChanged(FTPRoute route);

    // The detail of an upload event; without `seconds` (not known) only the name and size.
    static QString uploadDetail(const QString& name, qint64 bytes, std::optional<double> seconds);

    // Between two tries of the photos that wait for room.
    static constexpr int retryMs = 15'000;

signals:
    // A photo is in place for the next step.
    void received(const QString& path, FTPRoute route, const QString& ip);

private:
    // A photo of the direct route from its intake to its resize.
    struct Resize {
        Upload up;       // `temp` is the waiting file once taken in
        QString safe;    // the camera's file name, made safe
        QString jobDir;
        QString full;    // the promised output
        QString stamp;   // the FTP log's stamp of its intake
        bool timed = true;     // its transfer time is known (not for one an older version took in)
        bool made = false;     // its output was made before a stop
        bool reported = false; // its lack of room was told
    };
    enum class Intake { takenIn, resent, failed };
    // A file of the inbox or of `_raw` after the intake worker's move.
    struct Move {
        Intake intake = Intake::failed;
        QString dest;          // where it went
        bool recorded = false; // its move has a record until its upload line is written
    };
    enum class ResizeOutcome { resized, setAside, kept, noSpace };

    void burstOver();
    void counted(const QString& name, qint64 bytes, std::optional<double> seconds, const QString& ip, bool local);
    void remember(const QString& name, qint64 bytes);
    void storeMoved(const Upload& upload, const QString& safe, const QString& dir, FTPRoute route,
                    const std::function<void(Result)>& reply);
    // On the intake worker: the resend check, the record and the move.
    Move moveIn(const Upload& upload, const QString& safe, const QString& dir, FTPRoute route, const QString& stamp);
    void movedIn(const Upload& upload, const QString& safe, FTPRoute route, const Move& move,
                 const std::function<void(Result)>& reply);
    // The record of a moved file goes once its upload line is written.
    void clearMoveRecord(const QString& temp);
    // On the intake worker: the files an earlier run moved whose upload line the log lacks.
    QList<FTPMoveRecords::Moved> unlogged(const QStringList& dirs);
    void countMoved(const QList<FTPMoveRecords::Moved>& moved);
    void resent(const Upload& upload, const QString& safe, const std::function<void(Result)>& reply);
    void storeFailed(const Upload& upload, const QString& safe);
    // A problem with one file: the FTP page's text and, for a camera, an event.
    void fileProblem(const Upload& upload, const QString& safe, const QString& text, FTPEventKind kind,
                     const QString& detail);
    void storeSuspect(const Upload& upload, const QString& safe, const std::function<void(Result)>& reply);
    void storeDirect(const Upload& upload, const QString& safe, const std::function<void(Result)>& reply);
    // On the intake worker: the rename to the waiting name, the resend check
    // and the promise of an output.
    Intake takeIn(Resize& photo);
    void takenIn(const Resize& photo, Intake intake, const std::function<void(Result)>& reply);
    // On the intake worker: the photos an earlier run took in but did not
    // resize; `stamp` is the log's stamp now.
    QList<Resize> resumable(const QStringList& jobDirs, const QString& stamp);
    void startResize(const Resize& photo);
    // On a worker thread: the photo resized into the job folder, or set aside.
    ResizeOutcome resize(const Resize& photo);
    void resized(Resize photo, ResizeOutcome outcome);
    // A resized photo is counted, then its waiting file goes; then it is in place.
    void countAndClear(const Resize& photo);
    void placed(const Resize& photo);
    void resizeEnded();
    // Photos of the direct route not yet in place.
    qint64 outstanding() const;
    void updatePending();

    const std::function<Destination()> m_destination;
    FTPTally& m_tally;
    FTPProblem& m_problem;
    FTPEventLog& m_events;
    HeapMemory& m_heap;
    FileWriter& m_files;
    QTimer m_heapQuiet; // from the last resize of a burst to the heap's release
    QTimer m_retry;     // while photos wait for room on the disk
    QList<QPair<QString, qint64>> m_sizes; // the last stored files
    FTPReceivedLedger m_ledger; // what the job folders were given (direct route)
    FTPMoveRecords m_moves;     // moved files whose upload line may not be written yet
    FTPInboxCount m_inboxCount;
    int m_intakes = 0;          // photos being taken in
    int m_resizing = 0;         // photos on the resize pool
    QList<Resize> m_waiting;    // photos waiting for room on the disk, oldest first
    QThreadPool m_intake;       // one thread: intakes, moves and the sweep, in order
    QThreadPool m_resizes;      // resizes and the heap's release
};
