// This FTP server alone (inbox route) in a process of its own, for
// ftp_peer_bench to measure it from another process as it measures a peer:
//
//   ftp_serve_bench
//
// Prints "port N" and "password P" once it accepts cameras, serves until
// its standard input closes, then removes its temporary home.
#include "BenchSupport.h"
#include "platform/GlibcHeap.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    GlibcHeap::useOneArena(); // as the application does
    QCoreApplication app(argc, argv);
    bench::Server server(FTPRoute::lightroom);
    std::printf("port %u\npassword %s\n", unsigned(server.port()), qPrintable(server.ftp().password()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
