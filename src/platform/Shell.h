#pragma once

#include <QMap>
#include <QString>

#include <stop_token>

// What a command line run through the shell gave back.
struct ShellResult {
    // 0-255: the exit status; 128 + n: ended by signal n; -1: could not be
    // run (or waiting for it failed); -2: timed out; -3: cancelled.
    int code = 0;
    // Standard output and error merged; "timeout" / "cancelled" for -2 / -3,
    // "cannot run: ..." when it did not start.
    QString output;

    bool operator==(const ShellResult&) const = default;
};

// Runs command lines through /bin/sh for the few external programs the
// application uses. Every child leads its own process group, which is killed
// on time-out or cancellation, and all running groups are stopped at quit, so
// a long-running application never leaves orphans behind.
namespace Shell {

// The search path every child gets, whatever the caller's environment says.
inline const QString path = QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:/usr/local/bin");

// Runs `cmd` with this process's environment overlaid by `env` (PATH is always
// `path`), standard input from /dev/null, and blocks the calling thread until
// the command ends, `timeout` seconds pass or `stop` is requested. Never call
// it on the main thread.
ShellResult run(const QString& cmd, const QMap<QString, QString>& env = {}, double timeout = 120,
    std::stop_token stop = {});

// Stops every child that is still running: SIGTERM to each group, SIGKILL to
// those still there 3 s later. Called when the application quits.
void stopAll();

// Seconds on a monotonic clock, unaffected by changes of the wall clock.
double uptime();

} // namespace Shell

// Single-quotes an argument for the shell: 'it'\''s'. The empty text gives ''.
QString shq(const QString& s);
