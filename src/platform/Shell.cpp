#include "platform/Shell.h"

#include <QByteArray>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// The process groups of the children now running; each id is also the child's pid.
struct LiveGroups {
    std::mutex lock;
    std::set<pid_t> set;
};

LiveGroups& live()
{
    static LiveGroups groups;
    return groups;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Drains the read end of a child's output pipe. The runner calls it while it
// waits, so a child that writes more than the pipe holds never blocks.
class PipeReader {
public:
    explicit PipeReader(int fd) : m_fd(fd) { fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK); }
    ~PipeReader() { close(m_fd); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // Waits up to `ms` for output and reads what is there.
    void waitAndRead(int ms)
    {
        if (m_eof) {
            sleepMs(ms);
            return;
        }
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, ms) > 0)
            readAvailable();
    }

    // Reads until the writers have closed the pipe or `graceMs` has passed.
    QByteArray finish(int graceMs)
    {
        const double end = Shell::uptime() + graceMs / 1000.0;
        while (!m_eof) {
            const int left = static_cast<int>((end - Shell::uptime()) * 1000);
            if (left <= 0)
                break;
            waitAndRead(std::min(left, 100));
        }
        readAvailable();
        return m_data;
    }

private:
    void readAvailable()
    {
        char chunk[65536];
        while (!m_eof) {
            const ssize_t n = read(m_fd, chunk, sizeof chunk);
            if (n > 0)
                m_data.append(chunk, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            else
                m_eof = true; // end of file or a read error
        }
    }

    int m_fd;
    bool m_eof = false;
    QByteArray m_data;
};

// Ends a child's process group: SIGTERM, then SIGKILL to what is left after 3 s.
// `reaped` tells whether the child itself has already been waited for.
void killGroup(pid_t pid, bool reaped)
{
    if (pid < 2)
        return; // 0 or 1 would signal our own group or every process we may signal
    if (pid == getpgrp()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return;
    }
    kill(-pid, SIGTERM);
    const double start = Shell::uptime();
    while (Shell::uptime() - start < 3.0) {
        if (!reaped)
            reaped = waitpid(pid, nullptr, WNOHANG) == pid;
        if (reaped && kill(-pid, 0) != 0)
            return;
        sleepMs(50);
    }
    kill(-pid, SIGKILL);
    if (reaped)
        return;
    const double killed = Shell::uptime();
    while (waitpid(pid, nullptr, WNOHANG) != pid && Shell::uptime() - killed < 2.0)
        sleepMs(20);
}

std::vector<std::string> childEnvironment(const QMap<QString, QString>& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("PATH"), Shell::path);
    std::vector<std::string> entries;
    for (const QString& key : env.keys())
        entries.push_back((key + QLatin1Char('=') + env.value(key)).toStdString());
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Spawns /bin/sh -c cmd as the leader of a new process group with default
// signal handling, output into `writeFd` and input from /dev/null. Returns
// the pid, or the error number as a negative value.
pid_t spawnShell(const QString& cmd, const QMap<QString, QString>& extraEnv, int writeFd)
{
    std::vector<std::string> args = {"/bin/sh", "-c", cmd.toStdString()};
    std::vector<std::string> env = childEnvironment(extraEnv);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeFd, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);

    pid_t pid = 0;
    const int err = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : -err;
}

} // namespace

namespace Shell {

ShellResult run(const QString& cmd, const QMap<QString, QString>& env, double timeout, std::stop_token stop)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {-1, QStringLiteral("cannot run: pipe")};

    pid_t pid;
    {
        // Started and noted in one step: a stopAll() at that moment either
        // comes first or finds the child.
        std::lock_guard guard(live().lock);
        pid = spawnShell(cmd, env, fds[1]);
        if (pid > 0)
            live().set.insert(pid);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {-1, QStringLiteral("cannot run: ") + QString::fromLocal8Bit(std::strerror(-pid))};
    }
    PipeReader reader(fds[0]);

    ShellResult result;
    const double start = uptime();
    int status = 0;
    int step = 2;
    for (;;) {
        const pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            result.output = QString::fromUtf8(reader.finish(2000));
            result.code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            break;
        }
        if (waited < 0 && errno != EINTR) {
            result = {-1, QString::fromUtf8(reader.finish(1000))};
            break;
        }
        const bool cancelled = stop.stop_requested();
        if (cancelled || uptime() >= start + timeout) {
            killGroup(pid, false);
            reader.finish(1000);
            result = cancelled ? ShellResult{-3, QStringLiteral("cancelled")} : ShellResult{-2, QStringLiteral("timeout")};
            break;
        }
        reader.waitAndRead(step);
        step = std::min(step * 2, 100);
    }

    std::lock_guard guard(live().lock);
    live().set.erase(pid);
    return result;
}

void stopAll()
{
    std::vector<pid_t> groups;
    {
        std::lock_guard guard(live().lock);
        const pid_t own = getpgrp();
        std::copy_if(live().set.begin(), live().set.end(), std::back_inserter(groups),
            [own](pid_t id) { return id > 1 && id != own; });
    }
    if (groups.empty())
        return;
    for (const pid_t id : groups)
        kill(-id, SIGTERM);
    // A group is gone once none of its processes is left: its leader having
    // been reaped is not enough, a grandchild may still hold on.
    const double start = uptime();
    while (uptime() - start < 3.0) {
        const bool allGone = std::all_of(groups.begin(), groups.end(), [](pid_t id) { return kill(-id, 0) != 0 && errno == ESRCH; });
        if (allGone)
            return;
        sleepMs(50);
    }
    for (const pid_t id : groups)
        kill(-id, SIGKILL);
}

double uptime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace Shell

QString shq(const QString& s)
{
    QString quoted = s;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
