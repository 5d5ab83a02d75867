#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// The number of files waiting in the inbox, listed off the main thread and
// delivered there with `counted`. Listings run one at a time: asks that come
// while one runs become a single listing after it, of the folder asked last.
// A count never goes back in time: a listing started before a newer one was
// shown, or before forget(), is dropped.
class FTPInboxCount final : public QObject {
    Q_OBJECT
public:
    // Runs a job off the main thread.
    using Start = std::function<void(std::function<void()>)>;

    // Without `start` the listings run on a worker thread of their own, so
    // that a count never waits for (or holds up) a resize.
    explicit FTPInboxCount(Start start = {}, QObject* parent = nullptr);

    // Counts the files in `dir` anew.
    void ask(const QString& dir);
    // The counts of the listings under way and asked for are not wanted.
    void forget();

    // Files waiting in `dir`: every entry, hidden and system ones too, but
    // for names starting with '.' or '_' (temporary files, set-aside folders).
    static qint64 filesIn(const QString& dir);

signals:
    void counted(qint64 files);

private:
    void list(const QString& dir);
    void listed(quint64 generation, qint64 files);

    QThreadPool m_worker; // waits for a listing under way when destroyed; its count is dropped
    Start m_start;
    bool m_listing = false;
    std::optional<QString> m_next; // asked while a listing ran
    quint64 m_started = 0;         // generation of the last listing started
    quint64 m_floor = 0;           // listings up to this generation are not shown
};
