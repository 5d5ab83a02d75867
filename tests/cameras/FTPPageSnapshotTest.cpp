/*
 * Pins the values a page snapshot derives from its plain fields: the masked password, port texts,
 * port warnings, idle state, camera names and setup steps. The first tests fill an FTPPageSnapshot
 * by hand and change one field at a time, so an expectation depends on the assignments above it in
 * the same test. The later tests take finished snapshots from FTPPageDemo and check that their
 * fields agree with each other and with the same derived methods.
 */
#include "cameras/FTPPageSnapshot.h"

#include "cameras/FTPPageDemo.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The id doubles as the name, so a test can compare a looked-up name with the id it passed in.
FTPCameraRow row(const QString& id, bool sending, CameraSignal signal)
{
    FTPCameraRow r;
    r.id = id;
    r.name = id;
    r.sending = sending;
    r.signal = signal;
    return r;
}

QStringList ids(const QList<FTPCameraRow>& rows)
{
    QStringList out;
    for (const FTPCameraRow& r : rows)
        out << r.id;
    return out;
}

} // namespace

TEST(FTPPageSnapshot, PasswordAndPorts)
{
    FTPPageSnapshot s;
    // The mask has a minimum of eight bullets: 4 characters show as 8 and 12 show as 12, which
    // hides the length of a very short password.
    s.password = "abcd";
    EXPECT_EQ(s.shownPassword(), QString(8, QChar(0x2022)));
    s.password = "abcdefghijkl";
    EXPECT_EQ(s.shownPassword(), QString(12, QChar(0x2022)));
    s.showPassword = true;
    EXPECT_EQ(s.shownPassword(), "abcdefghijkl");

    const struct {
        QList<quint16> ports;
        const char* main;
        QStringList others;
    } cases[] = {
        {{2121, 21}, "00021", {"02121"}},
        {{2121}, "02121", {}},
        {{21, 21}, "00021", {}},
        {{}, "—", {}},
    };
    for (const auto& c : cases) {
        s.ports = c.ports;
        EXPECT_EQ(s.mainPort(), QString::fromUtf8(c.main));
        EXPECT_EQ(s.otherPorts(), c.others);
    }
}

TEST(FTPPageSnapshot, PortProblemsAndIdle)
{
    FTPPageSnapshot s;
    s.enabled = true;
    s.ports = {2121};
    // The warning holds while the server is enabled, 2121 is its one port and no camera has
    // connected. The lines below take these conditions away one at a time.
    EXPECT_TRUE(s.port21Missing());
    s.stats.connectedFrom = QStringLiteral("192.168.1.20");
    EXPECT_FALSE(s.port21Missing());
    // Cleared again so that the next expectation tests the empty port list and not the connection.
    s.stats.connectedFrom.reset();
    s.ports = {};
    EXPECT_FALSE(s.port21Missing());
    s.ports = {2121};
    s.enabled = false;
    EXPECT_FALSE(s.port21Missing());

    s.enabled = true;
    s.portBusy = true;
    EXPECT_FALSE(s.busyBlock()); // 2121 still listens
    s.ports = {};
    // portBusy is still set; losing the last listening port is what turns it into a block.
    EXPECT_TRUE(s.busyBlock());

    FTPPageSnapshot w;
    w.stage = FTPPageSnapshot::Stage::waiting;
    EXPECT_FALSE(w.idle()); // no camera connected during the run
    w.stats.lastConnectedAt = QDateTime::currentDateTime();
    EXPECT_TRUE(w.idle());
    // An event with default values is enough, since idle() reacts to the presence of a login
    // problem and not to its content.
    w.loginProblem = FTPEvent{};
    EXPECT_FALSE(w.idle());
}

TEST(FTPPageSnapshot, WeakCamerasAndNames)
{
    FTPPageSnapshot s;
    // With no camera sending, the two fair ones are listed and the good one is not.
    s.cameras = {row("a", false, CameraSignal::good), row("b", false, CameraSignal::fair), row("c", false, CameraSignal::fair)};
    EXPECT_EQ(ids(s.weakCameras()), (QStringList{"b", "c"}));
    // Once some camera is sending, the idle ones drop out: c is left out despite its weak signal.
    s.cameras = {row("a", true, CameraSignal::weak), row("b", true, CameraSignal::good), row("c", false, CameraSignal::weak)};
    EXPECT_EQ(ids(s.weakCameras()), QStringList{"a"});
    s.cameras = {row("a", true, CameraSignal::good)};
    EXPECT_TRUE(s.weakCameras().isEmpty());

    // The map leads from an address to a camera id, and the row with that id then supplies the
    // name.
    s.cameraKeyByIP = {{"192.168.1.20", "a"}, {"192.168.1.21", "b"}};
    EXPECT_FALSE(s.cameraName("192.168.1.20")); // one camera: no names
    s.cameras.append(row("b", false, CameraSignal::good));
    EXPECT_EQ(s.cameraName("192.168.1.21"), QStringLiteral("b"));
    EXPECT_FALSE(s.cameraName("192.168.1.99"));
    EXPECT_TRUE(s.multiCamera());
    // Row a is sending and the count is still zero, so the sending flag alone does not make a
    // camera live.
    EXPECT_EQ(s.liveCameraCount(), 0);
}

TEST(FTPPageSnapshot, StepListsOfBothRoutes)
{
    // Of the four flags just the third is set, and it ticks the step with id 3 on this route.
    const auto direct = FTPPageSnapshot::stepList(false, false, true, false, FTPRoute::direct);
    ASSERT_EQ(direct.size(), 4);
    QStringList topics;
    for (const auto& step : direct) {
        topics << step.topic;
        EXPECT_EQ(step.done, step.id == 3) << step.id;
    }
    EXPECT_EQ(topics, (QStringList{"ftp", "ftpcam", "ftptest", "ftp"}));
    EXPECT_EQ(direct[3].title, QStringLiteral("รูปขึ้นคลาวด์"));

    // Here the third flag is the one left off. The test shot comes last on this route, so the same
    // flag now leaves the closing step open.
    const auto lightroom = FTPPageSnapshot::stepList(true, true, false, true, FTPRoute::lightroom);
    EXPECT_EQ(lightroom[2].title, QStringLiteral("ตั้ง Lightroom Auto Import + ปลั๊กอิน Vorbel"));
    EXPECT_TRUE(lightroom[2].done);  // ticked by `picked`
    EXPECT_FALSE(lightroom[3].done); // the test shot
    EXPECT_EQ(lightroom[3].title, QStringLiteral("ถ่ายทดสอบ 1 รูป"));
    FTPPageSnapshot s;
    s.steps = lightroom;
    EXPECT_EQ(s.stepsDone(), 3);
}

TEST(FTPPageSnapshotDemo, CasesAreSelfConsistent)
{
    using Demo = FTPPageDemo::State;
    using Stage = FTPPageSnapshot::Stage;
    for (Demo d : {Demo::off, Demo::waiting, Demo::live, Demo::busy, Demo::idle, Demo::loginFail, Demo::keyringLocked}) {
        const FTPPageSnapshot s = FTPPageDemo::make(d);
        SCOPED_TRACE(int(d));
        EXPECT_EQ(s.enabled, d != Demo::off);
        // These three lines are implications written as "not A, or B": a busy port needs an
        // enabled server, a port message needs a busy port, and a ready check needs its URL.
        EXPECT_TRUE(!s.portBusy || s.enabled);
        EXPECT_TRUE(s.portBusy || s.portMessage.isEmpty());
        EXPECT_TRUE(!s.checkReady || s.checkURL);
        EXPECT_EQ(s.steps.size(), 4);
        EXPECT_EQ(s.steps[0].done, s.enabled);
        // Events run from newest to oldest, and equal times are allowed. Starting at 1 gives each
        // event a predecessor and skips lists with fewer than two.
        for (qsizetype i = 1; i < s.events.size(); ++i)
            EXPECT_GE(s.events[i - 1].time, s.events[i].time);
        EXPECT_EQ(s.idle(), d == Demo::idle);
        // A locked keyring counts as a login problem too; passwordStandIn on the next line tells
        // the two states apart.
        EXPECT_EQ(s.loginProblem.has_value(), d == Demo::loginFail || d == Demo::keyringLocked);
        EXPECT_EQ(s.passwordStandIn, d == Demo::keyringLocked);
        EXPECT_EQ(s.stage == Stage::live, d == Demo::live);
        EXPECT_EQ(s.shownPassword(), QString(8, QChar(0x2022)));
    }
    const FTPPageSnapshot live = FTPPageDemo::make(Demo::live);
    EXPECT_TRUE(live.photos.isEmpty());
    EXPECT_EQ(live.cameraModel, QStringLiteral("Nikon Z6III"));
    EXPECT_EQ(live.stepsDone(), 4);
    EXPECT_EQ(live.checkURL, QStringLiteral("http://192.168.1.40:2122"));
    EXPECT_EQ(live.mainPort(), "00021");

    EXPECT_TRUE(FTPPageDemo::make(Demo::busy).busyBlock());
    // Passing 2121 leaves one port listening, so the busy state no longer blocks the page and the
    // port 21 warning appears instead.
    const FTPPageSnapshot busy2121 = FTPPageDemo::make(Demo::busy, {}, FTPRoute::lightroom, QList<quint16>{2121});
    EXPECT_FALSE(busy2121.busyBlock());
    EXPECT_TRUE(busy2121.port21Missing());
}

TEST(FTPPageSnapshotDemo, SeveralCameras)
{
    const FTPPageSnapshot s = FTPPageDemo::multi({}, FTPRoute::direct, {{"sn:3021547", "Main"}});
    ASSERT_EQ(s.cameras.size(), 3);
    EXPECT_EQ(s.stats.receivedToday, 14);
    EXPECT_EQ(s.liveCameraCount(), 2);
    EXPECT_EQ(s.route, FTPRoute::direct);
    EXPECT_EQ(s.cameraName("172.20.10.2"), QStringLiteral("Main"));
    EXPECT_EQ(s.cameraName("172.20.10.6"), QStringLiteral("กล้อง C"));
    EXPECT_EQ(s.checkURL, QStringLiteral("http://172.20.10.5:2122"));
    for (const FTPEvent& e : s.events)
        EXPECT_TRUE(e.ip.startsWith("172.20.10.") || e.ip == "192.168.1.23") << e.ip.toStdString();

    // Uses the snapshot's own time, so the statistics do not depend on when the test runs.
    const FTPPageDemo::Cameras d = FTPPageDemo::cameraStats(s.now);
    EXPECT_EQ(d.cams.value("172.20.10.3").drops, 4);
    EXPECT_EQ(d.cams.value("172.20.10.6").avgSeconds, 15.0);
    EXPECT_EQ(d.letters.size(), 3);
}
