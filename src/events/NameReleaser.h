#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Frees the names of jobs deleted on the web once nothing of that name is
// left on this machine. It reads the deleted-folder list, times how long
// each listed name has been absent from the roots, and after a minute asks
// the store, through its runner, to release the name: at most five attempts
// a pass, a failed or refused one retried five minutes later. The runner
// speaks a small command vocabulary ("lsf", "purge", "deletefile" with a
// "--config" pair; exit statuses 0, 3, 4); the application's runner turns the
// delete into the web's release call (WebReleaseExec), so no program runs.
//
// pass() may be called from any thread; a pass overlapping another gets
// nothing at once. The runner may block, so passes run off the main thread.
class NameReleaser {
public:
    struct ExecResult {
        int status = 1;
        QString output;
    };
    using Exec = std::function<ExecResult(const QString& tool, const QStringList& arguments)>;

    static inline const QString bucket = QStringLiteral("r2:vorbel-photos/");
    static constexpr int freshForSeconds = 900;   // the oldest list a pass trusts
    static constexpr int aheadSeconds = 300;      // a list dated further ahead is refused
    static constexpr int absentForSeconds = 60;   // absence before a release
    static constexpr int maxPerScan = 5;          // release attempts per pass
    static constexpr int retryAfterSeconds = 300;

    struct Input {
        QString tsv;          // the deleted-folder list
        QStringList roots;    // where a folder of the name could be
        bool rootsKnown = false;
        bool remoteOK = false;
    };

    struct Output {
        QStringList log;                   // activity log lines, in order
        QStringList released;              // names released in this pass
        std::optional<QString> skipped;    // "config", "stale", "unparseable" or "root"
        int calls = 0;                     // runner invocations
        std::optional<QStringList> recent; // every name remembered as released
        int waiting = 0;                   // listed, unreleased, missing names ("config" and "stale" only)
        bool operator==(const Output&) const = default;
    };

    NameReleaser(QString tool, QString conf, Exec exec, std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    std::optional<Output> pass(const Input& input, const QDateTime& now);

    // Names a release may be asked for: not empty, not "." or "..", not
    // starting with "_", without separators or control characters.
    static bool safeName(const QString& name);
    // Composed form folded for case and width: how the file system may match names.
    static QString looseKey(const QString& name);
    // The strict reader of the deleted-folder list: its names in order, each
    // once; nothing when any line is malformed.
    static std::optional<QStringList> parseStrict(const QString& text);

private:
    enum class Result { released, busy, failed };

    Output passUnlocked(const Input& input, const QDateTime& now);
    Result release(const QString& name, Output& out);
    ExecResult call(const QStringList& arguments, Output& out);
    int waitingCount(const std::optional<QStringList>& names, const std::optional<QSet<QString>>& local) const;
    QStringList recentNames() const;

    const QString m_tool;
    const QString m_conf;
    const Exec m_exec;
    const std::function<QDateTime()> m_clock;

    QMutex m_lock; // guards m_busy only
    bool m_busy = false;

    QHash<QString, QDateTime> m_absentSince;
    QHash<QString, QDateTime> m_released;
    QHash<QString, QDateTime> m_retryAt;
    QSet<QString> m_failLogged;
    QSet<QString> m_busyLogged;
    QSet<QString> m_oddLogged;
};
