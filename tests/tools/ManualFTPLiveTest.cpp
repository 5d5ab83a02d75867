/*
 * Checks the FTP values that the manual shows, first as plain results of a server view and then
 * through a model bound to a running server. The first two tests fill a view by hand and compare
 * what ManualFTPLive::make returns, with the password hidden or shown. The last test drives a
 * rig's server and a UIState and reads the model again after each change. Changes that come
 * through the server are waited for, while the password flag has to act at once.
 */
#include "ServerRig.h"

#include "cameras/FTPPageInputs.h"
#include "core/UIState.h"
#include "tools/manual/ManualFTPLive.h"
#include "tools/manual/ManualFTPLiveModel.h"

#include <QSignalSpy>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

FTPServerView view(QList<quint16> ports, std::optional<QString> ip = QStringLiteral("192.168.1.23"))
{
    FTPServerView v;
    v.enabled = true;
    v.listeningPorts = std::move(ports);
    v.primaryIP = ip;
    if (ip)
        v.subnetPrefix = ip->left(ip->lastIndexOf('.') + 1);
    v.username = QStringLiteral("vorbel");
    v.password = QStringLiteral("k7Qm2x");
    return v;
}

QString fmt(quint16 port)
{
    return QStringLiteral("%1").arg(port, 5, 10, QLatin1Char('0'));
}

} // namespace

TEST(ManualFTPLive, PortsAscendingWithoutDuplicatesAndADashWhenNoneListens)
{
    const std::pair<QList<quint16>, QString> rows[] = {
        {{2121, 21}, "00021 หรือ 02121"},
        {{2121}, "02121"},
        {{21, 21}, "00021"},
        {{}, "—"},
    };
    for (const auto& [ports, shown] : rows)
        EXPECT_EQ(ManualFTPLive::make(view(ports), false).ports, shown);
}

TEST(ManualFTPLive, AddressPasswordAndNetworkLine)
{
    const ManualFTPLive on = ManualFTPLive::make(view({21}), false);
    EXPECT_FALSE(on.switchOff.has_value());
    EXPECT_EQ(on.address, "192.168.1.23");
    EXPECT_EQ(on.addressCopy, QStringLiteral("192.168.1.23"));
    EXPECT_EQ(on.username, "vorbel");
    // Eight dots stand for a six-character password, so the mask does not give away its length.
    EXPECT_EQ(on.password, QString(8, QChar(0x2022)));
    EXPECT_EQ(on.passwordCopy, "k7Qm2x"); // the real password even while dots show
    EXPECT_EQ(on.subnetLine, QStringLiteral("เครื่องนี้อยู่วง 192.168.1.x — IP ของกล้องต้องขึ้นต้น 192.168.1. ด้วย ถึงจะหากันเจอ"));
    EXPECT_EQ(ManualFTPLive::make(view({21}), true).password, "k7Qm2x");

    FTPServerView off = view({}, std::nullopt);
    off.enabled = false;
    const ManualFTPLive v = ManualFTPLive::make(off, false);
    EXPECT_EQ(v.switchOff, QStringLiteral("สวิตช์ รับรูปจากกล้อง ในหน้า โหมด FTP ยังปิดอยู่ — เปิดก่อน กล้องถึงจะต่อเข้ามาได้"));
    EXPECT_EQ(v.address, "— เครื่องนี้ยังไม่ได้ต่อ Wi-Fi");
    EXPECT_FALSE(v.addressCopy.has_value());
    EXPECT_FALSE(v.subnetLine.has_value());
    EXPECT_EQ(v.ports, "—");
}

TEST(ManualFTPLive, ValuesFollowTheServerAndThePasswordSwitch)
{
    ServerRig rig;
    FTPServer& ftp = rig.running();
    UIState ui(nullptr);
    ManualFTPLiveModel model(ftp, ui);
    QSignalSpy changed(&model, &ManualFTPLiveModel::changed);

    QList<quint16> ports = rig.env.ports;
    // The shown text is ascending, so the expected one must be sorted too before its two ports are
    // joined.
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(model.values().ports, fmt(ports[0]) + " หรือ " + fmt(ports[1]));
    EXPECT_EQ(model.values().address, "192.168.1.20");
    EXPECT_EQ(model.values().passwordCopy, ftp.password());
    EXPECT_FALSE(model.values().switchOff.has_value());

    // The shared flag shows the password; other navigation changes redraw nothing.
    ui.setFtpShowPassword(true);
    EXPECT_EQ(model.values().password, ftp.password());
    ui.setManualTopic("ftpcam");
    // One signal for the two calls above. This count has to come before the server steps, which
    // may signal as well.
    EXPECT_EQ(changed.size(), 1);

    // A new network address arrives with the server's next refresh.
    rig.interfaces = {{QStringLiteral("wlan0"), QStringLiteral("10.0.7.4"), true, true, true, false}};
    ftp.tick();
    EXPECT_TRUE(testsupport::waitUntil([&] { return model.values().address == "10.0.7.4"; }));
    EXPECT_EQ(model.values().subnetLine, QStringLiteral("เครื่องนี้อยู่วง 10.0.7.x — IP ของกล้องต้องขึ้นต้น 10.0.7. ด้วย ถึงจะหากันเจอ"));

    // Switched off: the warning shows and no closed port is offered.
    ftp.setEnabled(false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return model.values().ports == "—"; }));
    EXPECT_TRUE(model.values().switchOff.has_value());
    ftp.setEnabled(true);
    // Both conditions share one wait, because the switch and the listening ports need not change
    // at the same moment.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !model.values().switchOff && model.values().ports != "—"; }));
}
