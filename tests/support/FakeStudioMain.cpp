// fake-studio: runs the fake studio web back end on 127.0.0.1 so the
// application can be tried end to end without a real studio.
//
//   fake-studio [--port N] [--tls] [--key KEY] [--delay MS] [--verbose] [--timed]
//
// Point the application's web address at the printed address and enter the
// printed studio key. It keeps everything in memory; stop it with Ctrl-C.
#include "FakeStudio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <chrono>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake-studio"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake studio web back end on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("N"), QStringLiteral("8787"));
    const QCommandLineOption tlsOption(QStringLiteral("tls"), QStringLiteral("Speak HTTPS with the test certificate."));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("The studio key to accept (24 letters and digits)."), QStringLiteral("KEY"));
    const QCommandLineOption delayOption(QStringLiteral("delay"), QStringLiteral("Delay every reply by MS milliseconds."), QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print every request."));
    const QCommandLineOption timedOption(QStringLiteral("timed"),
                                         QStringLiteral("Print every request with the time, in microseconds since the epoch, "
                                                        "it was whole: \"TIME METHOD TARGET\"."));
    parser.addOptions({portOption, tlsOption, keyOption, delayOption, verboseOption, timedOption});
    parser.process(app);

    // Each client connection on a thread of its own: the studio keeps up
    // with several photos arriving at once, as a real one does.
    FakeStudio studio(FakeStudio::Options{parser.isSet(tlsOption), quint16(parser.value(portOption).toUInt()), true});
    QTextStream out(stdout);
    if (!studio.listening()) {
        QTextStream(stderr) << "fake-studio: cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    if (parser.isSet(keyOption))
        studio.studioKey = parser.value(keyOption);
    studio.replyDelayMs = parser.value(delayOption).toInt();
    studio.requireDevice = false; // also answer hand-made requests (curl)

    if (parser.isSet(verboseOption)) {
        studio.script(QStringLiteral("*"), QStringLiteral("/**"), [&out](const FakeHttpRequest& r) {
            out << r.method << ' ' << r.target << " (" << r.body.size() << " bytes)\n";
            out.flush();
            return std::optional<FakeHttpReply>();
        });
    }

    if (parser.isSet(timedOption)) {
        studio.script(QStringLiteral("*"), QStringLiteral("/**"), [&out](const FakeHttpRequest& r) {
            const qint64 whole = std::chrono::duration_cast<std::chrono::microseconds>(r.whole.time_since_epoch()).count();
            out << whole << ' ' << r.method << ' ' << r.target << "\n";
            out.flush();
            return std::optional<FakeHttpReply>();
        });
    }

    out << "fake studio at " << studio.base().toString() << "\n"
        << "studio key: " << studio.studioKey << "\n";
    out.flush();

    return app.exec();
}
