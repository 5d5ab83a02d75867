// Receive throughput: N cameras on loopback each sending 20 MB files to the
// FTP server (Lightroom route), against a plain TCP sink that writes the same
// bytes to disk with one blocking thread per connection.
#include "BenchSupport.h"
#include "platform/GlibcHeap.h"

#include "ftp/TcpListener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kFileBytes = 20 * 1024 * 1024;
constexpr int kFilesPerCamera = 8;

struct Figures {
    double mbPerSecond;
    double filesPerSecond;
};

// Connecting and logging in fall inside the timed part, since each Camera is constructed in its
// thread after the clock starts. Starting the server does not.
Figures ftpRun(int cameras, const QByteArray& data)
{
    bench::Server server(FTPRoute::lightroom);
    const auto t0 = bench::Clock::now();
    bench::runParallel(cameras, [&](int index) {
        bench::Camera camera(server.port(), server.ftp().password());
        for (int i = 0; i < kFilesPerCamera; ++i)
            if (!camera.upload(QStringLiteral("C%1_%2.JPG").arg(index).arg(i), data).startsWith("226"))
                std::fprintf(stderr, "upload failed\n");
    });
    const double s = bench::seconds(t0);
    const int files = cameras * kFilesPerCamera;
    // MB here means 1024 * 1024 bytes. Two cameras send 16 files, 320 MB, so 2 s gives 160 MB/s
    // and 8 files/s.
    return {files * double(kFileBytes) / (1024 * 1024) / s, files / s};
}

// The sink: accept, read into a file until the client closes, next.
Figures sinkRun(int cameras, const QByteArray& data)
{
    QTemporaryDir dir(QDir::tempPath() + "/vorbel-sink-XXXXXX");
    TcpListener listener;
    // Port 0 lets the system pick a free port, which the clients read back through
    // listener.port().
    listener.listen(0);
    std::atomic<int> fileNo{0};
    std::vector<std::thread> writers;
    QObject::connect(&listener, &TcpListener::accepted, [&](int fd) {
        // `fd` is captured by value because the handler's parameter is gone once it returns. The
        // rest is captured by reference, so these threads must be joined before sinkRun() returns.
        writers.emplace_back([&, fd] {
            // Makes the socket blocking. On a non-blocking one, recv() would return -1 as soon as
            // no data was waiting, and the loop below would take that for the end of the file.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            const QByteArray path = QFile::encodeName(dir.path() + "/" + QString::number(fileNo++));
            const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            QByteArray buf(262'144, Qt::Uninitialized);
            ssize_t n;
            while ((n = recv(fd, buf.data(), buf.size(), 0)) > 0)
                if (::write(out, buf.constData(), n) != n)
                    break;
            ::close(out);
            ::close(fd);
        });
    });
    const auto t0 = bench::Clock::now();
    bench::runParallel(cameras, [&](int) {
        for (int i = 0; i < kFilesPerCamera; ++i) {
            // A new connection for every file, because the end of the stream is the only thing
            // that marks the end of a file here.
            const int fd = bench::connectLoopback(listener.port());
            bench::sendAll(fd, data.constData(), data.size());
            ::shutdown(fd, SHUT_WR);
            char c;
            recv(fd, &c, 1, 0); // the sink has written everything when it closes
            ::close(fd);
        }
    });
    // The clock stops before the joins, as each client has by then waited for the sink to close
    // its connection.
    const double s = bench::seconds(t0);
    // Destroying a std::thread that is still joinable would terminate the program.
    for (auto& w : writers)
        w.join();
    const int files = cameras * kFilesPerCamera;
    return {files * double(kFileBytes) / (1024 * 1024) / s, files / s};
}

} // namespace

int main(int argc, char** argv)
{
    GlibcHeap::useOneArena(); // as the application does
    QCoreApplication app(argc, argv);
    const QByteArray data = bench::jpegShaped(kFileBytes);
    std::printf("FTP receive on loopback: %d files of 20 MB per camera, Lightroom route\n", kFilesPerCamera);
    std::printf("%8s %14s %12s %14s %12s\n", "cameras", "FTP MB/s", "FTP files/s", "sink MB/s", "sink files/s");
    for (int cameras : {1, 2, 4, 8}) {
        // The two runs follow one another with the same data and camera count, so they do not
        // compete for disk or processor.
        const Figures ftp = ftpRun(cameras, data);
        const Figures sink = sinkRun(cameras, data);
        std::printf("%8d %14.0f %12.1f %14.0f %12.1f\n", cameras, ftp.mbPerSecond, ftp.filesPerSecond,
                    sink.mbPerSecond, sink.filesPerSecond);
    }
    return 0;
}
