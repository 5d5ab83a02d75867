/*
 * Checks the runner that lets NameReleaser work through the web: listing and purge are answered on
 * the spot, and only a well-formed deletefile becomes a release request to the fake server. The
 * runner blocks its own thread until an answer, the time limit or a stop, while the main thread
 * has to keep serving the web client. That is why run() starts it in the background and awaits the
 * result. Trash contents and scripted replies must be in place before the run.
 */
#include "events/WebReleaseExec.h"

#include "../web/WebAPIFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent>

#include <stop_token>

namespace {

class WebReleaseExecTest : public WebAPIFixture {
protected:
    // Shared by the runners of one test. A stop cannot be taken back, so it belongs at the end of
    // a test.
    std::stop_source stop;

    // Runs the runner off the main thread, as the watch does, while the main
    // thread serves the web client.
    NameReleaser::ExecResult run(const QStringList& args, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const NameReleaser::Exec exec = WebReleaseExec::make(api(), stop.get_token(), limit);
        // Calling exec directly here would block the thread that has to deliver the web's answer.
        return testsupport::await(QtConcurrent::run([exec, args] { return exec("web-release", args); }));
    }
    int releaseRequests() const { return int(studio.received("POST", "release").size()); }
};

} // namespace

TEST_F(WebReleaseExecTest, AnswersListingAndPurgeAndRefusesOddCommandsWithoutARequest)
{
    // Status 3 lets the releaser go on to the delete, as it finds nothing to keep or purge. Status
    // 1 refuses a missing path, an empty name, a name with a slash, another bucket and an unknown
    // command.
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{}, 1},
        {{"lsf", "r2:vorbel-photos/events/A/", "--config", ""}, 3},
        {{"purge", "r2:vorbel-photos/_deleted_files/A/", "--config", ""}, 3},
        {{"deletefile"}, 1},
        {{"deletefile", "r2:vorbel-photos/_deleted/", "--config", ""}, 1},
        {{"deletefile", "r2:vorbel-photos/_deleted/a/b", "--config", ""}, 1},
        {{"deletefile", "r2:other/_deleted/A", "--config", ""}, 1},
        {{"copyto", "r2:vorbel-photos/_deleted/A"}, 1},
    };
    for (const auto& c : cases) {
        const NameReleaser::ExecResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.output.isEmpty());
    }
    EXPECT_EQ(releaseRequests(), 0);
}

TEST_F(WebReleaseExecTest, EverySuccessOfTheWebCountsAsReleased)
{
    // Quotes, blanks and a semicolon would break a name pasted into a command line, so the request
    // body must carry them unchanged.
    const QString name = QStringLiteral("Wed \"ding\" ; rm -rf");
    studio.trash.append({name, "2026-07-08T10:00:00Z", false});
    const QStringList args{"deletefile", "r2:vorbel-photos/_deleted/" + name, "--config", ""};
    EXPECT_EQ(run(args).status, 0);
    EXPECT_TRUE(studio.trash.isEmpty());
    // The name travels as data in the request body.
    const QJsonObject body = QJsonDocument::fromJson(studio.received("POST", "release").last().body).object();
    EXPECT_EQ(body.value("folder").toString(), name);

    // Not in the trash any more: the web answers "released": false, and the
    // name is free all the same.
    EXPECT_EQ(run(args).status, 0);
    // Only an error from the web makes the runner fail, here a 500 after two calls that succeeded.
    studio.script("POST", "release", FakeStudio::error(500, "server_error"));
    EXPECT_EQ(run(args).status, 1);
    // One request for each run: the release, the name already gone, and the error.
    EXPECT_EQ(releaseRequests(), 3);
}

TEST_F(WebReleaseExecTest, NoAnswerInTimeOrAStopIsAFailure)
{
    // The request arrives but gets no reply, so only the limit or a stop can end the wait.
    studio.script("POST", "release", FakeHttpReply::hanging(), -1);
    const QStringList args{"deletefile", "r2:vorbel-photos/_deleted/A", "--config", ""};
    EXPECT_EQ(run(args, std::chrono::milliseconds(300)).status, 1);

    // The limit is far above the 5 s allowed for the result below, so an answer in time can only
    // come from the stop.
    const NameReleaser::Exec exec = WebReleaseExec::make(api(), stop.get_token(), std::chrono::seconds(60));
    QFuture<NameReleaser::ExecResult> waiting = QtConcurrent::run([exec, args] { return exec("web-release", args); });
    // The first request is the one that timed out. Waiting for the second makes sure the stop
    // meets a runner already waiting for its answer.
    ASSERT_TRUE(testsupport::waitUntil([this] { return releaseRequests() == 2; }));
    stop.request_stop();
    EXPECT_EQ(testsupport::await(waiting, std::chrono::seconds(5)).status, 1);
    studio.closeConnections();
}
