// The session book: what a lost camera connection means.
#include "QtPrinters.h"

#include "ftp/FTPSessionBook.h"

#include <gtest/gtest.h>

TEST(FTPSessionBook, DropWording)
{
    using K = FTPEventKind;
    const QString timeout = QStringLiteral("กล้องเงียบหายไป ~20 วิ (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)");
    const QList<std::tuple<QString, bool, FTPSessionBook::DropInfo>> cases{
        {"ETIMEDOUT", false, {false, K::disconnect, timeout}},
        {"ECONNRESET", false, {true, K::drop, QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ")}},
        {"FIN", false, {true, K::drop, QStringLiteral("กล้องตัดการเชื่อมต่อเอง")}},
        {"EPIPE", false, {true, K::drop, QStringLiteral("การเชื่อมต่อหลุด (Wi-Fi สะดุด?)")}},
        {"ETIMEDOUT", true, {true, K::drop, QStringLiteral("หลุดระหว่างส่ง DSC_1.JPG: ") + timeout + QStringLiteral(" · ได้ 812 KB")}},
    };
    for (const auto& [why, mid, info] : cases)
        EXPECT_EQ(FTPSessionBook::dropInfo(why, mid, 812, "DSC_1.JPG"), info) << why.toStdString();
    EXPECT_EQ(FTPSessionBook::dropInfo("FIN", true, 0, "").detail,
              QStringLiteral("หลุดระหว่างส่งไฟล์: กล้องตัดการเชื่อมต่อเอง · ได้ 0 KB"));
}


// Who makes way for a new connection while the places of sessions that have
// not logged in are full: guests holding one connection from each of many
// addresses, each connecting again as soon as it is turned away. A camera
// (an address that sent the cameras' user name before) that was turned away
// last is not taken for such a guest: it gets in, and keeps its place until
// it has sent its user name; a guest coming straight back is turned away.
// The connection that came last is not the one to go while it may still
// send its user name, whatever its address did before.
TEST(FTPSessionBook, WhoMakesWayForANewConnection)
{
    const QString camera = "192.168.1.2";
    const auto guestIP = [](int g) { return QStringLiteral("192.168.1.%1").arg(10 + g); };
    struct Case {
        std::string name;
        QList<FTPSessionBook::Guest> waiting;
        QString from;
        FTPSessionBook::Marks marks;
        qsizetype leaving;
    };
    QList<Case> cases;
    for (const int addresses : {16, 32, 64}) {
        // 16 guests waiting, turned away long ago; the rest turned away since,
        // and the camera last.
        Case c{std::to_string(addresses) + " addresses, the camera comes back", {}, camera, {}, 15};
        for (int g = 0; g < addresses; ++g) {
            if (g < 16)
                c.waiting.append({guestIP(g), false});
            c.marks.dismissed.insert(guestIP(g), g + 1);
        }
        c.marks.dismissed.insert(camera, addresses + 1);
        c.marks.cameras.insert(camera, 1);
        cases.append(c);

        // The same address, no camera's: a guest coming straight back.
        Case back = c;
        back.name = std::to_string(addresses) + " addresses, a guest comes back";
        back.marks.cameras.clear();
        back.leaving = 16;
        cases.append(back);

        // An unknown camera whose address had a connection dismissed last
        // got in as a place came free, and has not sent its user name yet;
        // the guest dismissed before it comes back.
        Case young{std::to_string(addresses) + " addresses, an unknown camera just got in", {}, guestIP(addresses - 1),
                   {}, 16};
        for (int g = 0; g < addresses; ++g) {
            if (g < 15)
                young.waiting.append({guestIP(g), false});
            young.marks.dismissed.insert(guestIP(g), g + 1);
        }
        young.waiting.append({camera, false, true});
        young.marks.dismissed.insert(camera, addresses + 1);
        cases.append(young);
    }

    {
        // The camera waits for its user name, turned away last before it
        // got in; a guest comes back.
        Case c{"the camera waits, a guest comes back", {{camera, false}}, guestIP(40), {}, 16};
        for (int g = 0; g < 15; ++g)
            c.waiting.append({guestIP(g), false});
        for (int g = 0; g <= 40; ++g)
            c.marks.dismissed.insert(guestIP(g), g + 1);
        c.marks.dismissed.insert(camera, 50);
        c.marks.cameras.insert(camera, 1);
        cases.append(c);

        Case named = c;
        named.name = "the camera sent its user name, a new address comes";
        named.waiting.first().named = true;
        named.marks.cameras.clear();
        named.from = guestIP(60);
        named.leaving = 15; // the guest turned away last
        cases.append(named);
    }
    for (const Case& c : cases)
        EXPECT_EQ(FTPSessionBook::leaving(c.waiting, c.from, c.marks), c.leaving) << c.name;
}
