// This FTP server (inbox route) side by side with another FTP server on
// loopback, in the same run: the reply after the last byte of a STOR, and
// the receive throughput of 4 cameras while another program saves files.
// bench/peers/ftp-vs-vsftpd.sh starts the peer and runs this.
//
//   ftp_peer_bench PORT USER PASSWORD FOLDER LOCAL [ROUNDS]
//
// FOLDER is where the peer lets USER store files ("incoming/"), LOCAL the
// same folder on this machine (emptied after each round).
//
// Both servers run in processes of their own, each in a session of its own
// (as vsftpd puts each connection): this server is ftp_serve_bench, started
// afresh for each round; the cameras are threads of this process, and the
// program saving files is this program again (`ftp_peer_bench --disk-load`,
// until its standard input closes), in a session of its own too.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLatencyFiles = 30;
constexpr qsizetype kLatencyBytes = 8 * 1024 * 1024;
constexpr int kCameras = 4;
constexpr int kFilesPerCamera = 10;
constexpr qsizetype kFileBytes = 20 * 1024 * 1024;

struct Target {
    quint16 port;
    QString user;
    QString password;
    QString folder; // prefix of the stored names
};

// Another program, in a session of its own (so in a scheduling group of its
// own), that runs until this one closes its standard input or ends.
class Child {
public:
    explicit Child(const QString& program, const QStringList& arguments = {})
    {
        m_process.setProgram(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_process.start();
        if (!m_process.waitForStarted())
            std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
    }
    ~Child()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
    }
    // The next line it prints, without the line end.
    QString line()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(-1)) {
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

// Another program saving files: 64 MB written and synced, again and again.
class DiskLoad {
public:
    DiskLoad()
        : m_dir(QDir::tempPath() + "/vorbel-load-XXXXXX")
        , m_thread([this] { run(); })
    {
    }
    ~DiskLoad()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void run()
    {
        const QByteArray chunk(1024 * 1024, 'x');
        const QByteArray path = QFile::encodeName(m_dir.path() + "/load.bin");
        while (!m_stop) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            for (int i = 0; i < 64 && !m_stop; ++i)
                if (::write(fd, chunk.constData(), chunk.size()) != chunk.size())
                    break;
            fdatasync(fd);
            ::close(fd);
        }
    }

    QTemporaryDir m_dir;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Median milliseconds from the last byte of a STOR to its reply.
double replyAfterLastByte(const Target& t, const QByteArray& data, const QString& tag)
{
    std::vector<double> ms;
    bench::runParallel(1, [&](int) {
        bench::Camera camera(t.port, t.password, t.user);
        for (int i = 0; i < kLatencyFiles; ++i) {
            bench::Clock::time_point sent;
            const QString reply = camera.upload(t.folder + QStringLiteral("L%1_%2.JPG").arg(tag).arg(i), data, &sent);
            ms.push_back(bench::seconds(sent) * 1000);
            if (!reply.startsWith("226"))
                std::fprintf(stderr, "upload failed: %s\n", qPrintable(reply));
        }
    });
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// MB/s of 4 cameras sending at once while another program saves files.
double throughputUnderLoad(const Target& t, const QByteArray& data, const QString& tag)
{
    Child load(QStringLiteral("ftp_peer_bench"), {QStringLiteral("--disk-load")});
    const auto t0 = bench::Clock::now();
    bench::runParallel(kCameras, [&](int index) {
        bench::Camera camera(t.port, t.password, t.user);
        for (int i = 0; i < kFilesPerCamera; ++i) {
            const QString reply
                = camera.upload(t.folder + QStringLiteral("T%1_%2_%3.JPG").arg(tag).arg(index).arg(i), data);
            if (!reply.startsWith("226"))
                std::fprintf(stderr, "upload failed: %s\n", qPrintable(reply));
        }
    });
    return kCameras * kFilesPerCamera * double(data.size()) / (1024 * 1024) / bench::seconds(t0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--disk-load") {
        DiskLoad load;
        char byte;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: ftp_peer_bench PORT USER PASSWORD FOLDER LOCAL [ROUNDS]\n");
        return 2;
    }
    const Target peer{quint16(args[1].toUInt()), args[2], args[3], args[4]};
    const QString peerLocal = args[5];
    const int rounds = args.size() > 6 ? args[6].toInt() : 3;
    const QByteArray small = bench::jpegShaped(kLatencyBytes);
    const QByteArray large = bench::jpegShaped(kFileBytes);

    std::printf("| round | reply after last byte, app (ms) | peer (ms) | ratio | 4 cameras under disk load, app (MB/s) | peer (MB/s) | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int round = 1; round <= rounds; ++round) {
        const QString tag = QString::number(round);
        double appReply, appRate;
        {
            // A fresh server per round, files stored in its own inbox.
            Child server(QStringLiteral("ftp_serve_bench"));
            const quint16 port = quint16(server.line().section(QLatin1Char(' '), 1).toUInt());
            const Target app{port, QStringLiteral("vorbel"), server.line().section(QLatin1Char(' '), 1), QString()};
            appReply = replyAfterLastByte(app, small, tag);
            appRate = throughputUnderLoad(app, large, tag);
        }
        const double peerReply = replyAfterLastByte(peer, small, tag);
        const double peerRate = throughputUnderLoad(peer, large, tag);
        QDir local(peerLocal);
        for (const QString& name : local.entryList(QDir::Files))
            local.remove(name);
        std::printf("| %d | %.2f | %.2f | %.2f× | %.0f | %.0f | %.2f× |\n", round, appReply, peerReply,
                    appReply / peerReply, appRate, peerRate, appRate / peerRate);
        std::fflush(stdout);
    }
    return 0;
}
