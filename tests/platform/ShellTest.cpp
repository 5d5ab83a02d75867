/*
 * Runs real shell commands and checks the exit code, the merged output and which processes are
 * left. Shell reports its own interventions as negative codes, -2 for a time-out and -3 for a
 * cancellation, while a child ended by a signal gives 128 plus the signal's number. The tests that
 * kill have the shell write its pid to a file; that pid is also its process group, which
 * livingMembers looks up in /proc until nobody is left.
 */
#include "platform/Shell.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

#include <signal.h>

namespace {

// Processes of a group that are still alive (zombies left to a non-reaping
// init do not count).
int livingMembers(pid_t group)
{
    int count = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        // Entries such as "self" or "meminfo" are not processes.
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        // A process may end between the listing and this open.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name in brackets may itself hold blanks or brackets, so fields are counted from
        // behind the last one. For "12 (a b) S 1 12" they are S, 1 and 12: index 0 is the state
        // and index 2 the group.
        const QByteArray text = stat.readAll();
        // pid (comm) state ppid pgrp ...
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            ++count;
    }
    return count;
}

pid_t readPid(const QString& file)
{
    pid_t pid = 0;
    // The shell creates the file before it writes the number, so an empty read counts as "not
    // yet". If the wait runs out, 0 is returned.
    testsupport::waitUntil([&] {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            pid = f.readAll().trimmed().toInt();
        return pid > 0;
    });
    return pid;
}

TEST(Shell, ExitStatusAndMergedOutput)
{
    // Signals 9 and 15 give 128 + 9 = 137 and 128 + 15 = 143. Byte 0xFF is not valid UTF-8 and
    // reads as the replacement character.
    const struct {
        const char* cmd;
        int code;
        const char* output;
    } cases[] = {
        {"echo hello", 0, "hello\n"},
        {"echo oops >&2", 0, "oops\n"},
        {"echo out; echo err >&2; exit 3", 3, "out\nerr\n"},
        {"kill -9 $$", 137, ""},
        {"kill -TERM $$", 143, ""},
        {"cat; echo eof", 0, "eof\n"}, // standard input is at its end at once
        {"printf 'a\\377b'", 0, "a\uFFFDb"},
    };
    for (const auto& c : cases) {
        const ShellResult r = Shell::run(c.cmd, {}, 10);
        EXPECT_EQ(r.code, c.code) << c.cmd;
        EXPECT_EQ(r.output, QString::fromUtf8(c.output)) << c.cmd;
    }
}

TEST(Shell, EnvironmentIsOverlaidButThePathIsFixed)
{
    // Both variables are passed in, but only the first gets through: the caller's PATH gives way
    // to Shell::path.
    const ShellResult r = Shell::run("echo \"$VORBEL_X|$PATH\"", {{"VORBEL_X", "given"}, {"PATH", "/nowhere"}}, 10);
    EXPECT_EQ(r.output, "given|" + Shell::path + "\n");
    qputenv("VORBEL_INHERITED", "yes");
    EXPECT_EQ(Shell::run("echo $VORBEL_INHERITED", {}, 10).output, "yes\n");
    qunsetenv("VORBEL_INHERITED");
}

TEST(Shell, LargeOutputNeverBlocksTheChild)
{
    // A pipe holds far less than this, so the child would hang if its output were read only after
    // it ended.
    const ShellResult r = Shell::run("head -c 1000000 /dev/zero | tr '\\0' a", {}, 30);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output.size(), 1000000);
}

TEST(Shell, TimeOutKillsTheWholeGroup)
{
    testsupport::TempHome home;
    const QString pidFile = home.path() + "/pid";
    // One sleep runs in the background, so killing the shell alone would leave processes behind.
    const ShellResult r = Shell::run("echo $$ > " + shq(pidFile) + "; sleep 30 & sleep 30; wait", {}, 0.3);
    EXPECT_EQ(r, (ShellResult{-2, "timeout"}));
    const pid_t group = readPid(pidFile);
    ASSERT_GT(group, 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return livingMembers(group) == 0; }));
}

TEST(Shell, ChildIgnoringTermIsKilledAfterTheGrace)
{
    testsupport::TempHome home;
    const QString pidFile = home.path() + "/pid";
    const double start = Shell::uptime();
    // An ignored signal stays ignored in child processes, so SIGTERM ends neither the shell nor
    // its sleeps.
    const ShellResult r = Shell::run("trap '' TERM; echo $$ > " + shq(pidFile) + "; sleep 30; sleep 30", {}, 0.2);
    EXPECT_EQ(r.code, -2);
    EXPECT_GE(Shell::uptime() - start, 3.0); // SIGTERM first, SIGKILL only after 3 s
    const pid_t group = readPid(pidFile);
    EXPECT_TRUE(testsupport::waitUntil([&] { return livingMembers(group) == 0; }));
}

TEST(Shell, CancellationKillsTheChild)
{
    std::stop_source stop;
    // Stopped before the run even starts, which has to give the same result as a stop in the
    // middle.
    stop.request_stop();
    EXPECT_EQ(Shell::run("sleep 30", {}, 60, stop.get_token()), (ShellResult{-3, "cancelled"}));

    std::stop_source later;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        later.request_stop();
    });
    const double start = Shell::uptime();
    EXPECT_EQ(Shell::run("sleep 30", {}, 60, later.get_token()).code, -3);
    // Well below the 30 s of the sleep, so the run cannot have ended by itself.
    EXPECT_LT(Shell::uptime() - start, 10.0);
    canceller.join();
}

TEST(Shell, StopAllEndsRunningChildren)
{
    Shell::stopAll(); // nothing running: returns at once, signals nothing

    testsupport::TempHome home;
    const QString pidFile = home.path() + "/pid";
    ShellResult result;
    std::thread runner([&] { result = Shell::run("echo $$ > " + shq(pidFile) + "; sleep 30", {}, 60); });
    // Having the pid proves that the child is running, so stopAll cannot come too early.
    const pid_t group = readPid(pidFile);
    Shell::stopAll();
    // result is written by the other thread and may be read only after this join.
    runner.join();
    EXPECT_EQ(result.code, 128 + SIGTERM);
    EXPECT_TRUE(testsupport::waitUntil([&] { return livingMembers(group) == 0; }));
}

TEST(Shell, StopAllAlsoEndsGrandchildrenThatOutliveTheLeader)
{
    testsupport::TempHome home;
    const QString pidFile = home.path() + "/pid";
    ShellResult result;
    // The grandchild ignores SIGTERM and keeps the group alive after the leader is gone.
    std::thread runner([&] { result = Shell::run("(trap '' TERM; echo $$ > " + shq(pidFile) + "; exec sleep 30) & wait", {}, 60); });
    const pid_t group = readPid(pidFile); // $$ is the leader even in the subshell
    ASSERT_GT(group, 1);
    Shell::stopAll();
    runner.join();
    EXPECT_TRUE(testsupport::waitUntil([&] { return livingMembers(group) == 0; }));
}

TEST(Shell, QuotingSurvivesTheShell)
{
    // A quote inside the text closes the quoted part, adds an escaped quote and opens a new part.
    EXPECT_EQ(shq("it's"), "'it'\\''s'");
    EXPECT_EQ(shq(""), "''");
    const QString nasty = QStringLiteral("a b'c\"d$(touch x)`e`\\f\n*;|&ไทย");
    // printf %s adds no line end, so the output must equal the text exactly. If the quoting broke,
    // the shell would run the commands inside it.
    EXPECT_EQ(Shell::run("printf %s " + shq(nasty), {}, 10).output, nasty);
    EXPECT_EQ(Shell::run("printf %s " + shq(""), {}, 10).output, "");
}

} // namespace
