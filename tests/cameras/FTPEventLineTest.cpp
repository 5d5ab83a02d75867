/*
 * Checks how a raw FTPEvent becomes the line a user reads: title, detail, colour, tone and symbol.
 * The event's detail is a text whose parts are joined by " · ", and FTPEventLine::of() picks it
 * apart differently for each kind of event, adding the user name and the camera's name where they
 * help. The tables pair raw texts with expected lines, so a change in the wording on either side
 * shows up here.
 */
#include "cameras/FTPEventLine.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kUser = QStringLiteral("vorbel");

FTPEventLine line(FTPEventKind kind, const QString& detail, const std::optional<QString>& camera = std::nullopt,
                  const QString& ip = QStringLiteral("192.168.1.20"))
{
    FTPEvent ev;
    ev.kind = kind;
    ev.detail = detail;
    ev.ip = ip;
    return FTPEventLine::of(ev, kUser, camera);
}

} // namespace

TEST(FTPEventLine, ConnectDisconnectAndOthers)
{
    const QString camA = QStringLiteral("กล้อง A");
    // A connect event's own detail ("x") is not shown. The camera's name and address take its
    // place, or the address alone when no name is known.
    EXPECT_EQ(line(FTPEventKind::connect, "x", camA).detail, QStringLiteral("กล้อง A · 192.168.1.20"));
    EXPECT_EQ(line(FTPEventKind::connect, "x").detail, "192.168.1.20");

    const FTPEventLine gone = line(FTPEventKind::disconnect, "");
    EXPECT_EQ(gone.title, QStringLiteral("ตัดการเชื่อมต่อ"));
    EXPECT_EQ(gone.detail, "");
    EXPECT_EQ(gone.color, Tint::secondary);
    EXPECT_EQ(gone.tone, FTPEventLine::Tone::muted);
    EXPECT_EQ(gone.symbol, "wifi.slash");

    const FTPEventLine suspect = line(FTPEventKind::suspect, QStringLiteral("A.JPG · 12 KB · ไม่ครบ"), camA);
    // Just the file name survives: the size, the remark and the camera's name are left out, and
    // the warning shows in the tone.
    EXPECT_EQ(suspect.detail, "A.JPG");
    EXPECT_EQ(suspect.tone, FTPEventLine::Tone::warn);
    EXPECT_EQ(line(FTPEventKind::drop, "lost", camA).detail, QStringLiteral("กล้อง A · lost"));
    // A login shows the user name, an error moves its text into the title, and a phone check shows
    // the address even though a camera name was passed in.
    EXPECT_EQ(line(FTPEventKind::login, "").detail, kUser);
    EXPECT_EQ(line(FTPEventKind::error, "disk full").title, "disk full");
    EXPECT_EQ(line(FTPEventKind::error, "disk full").tone, FTPEventLine::Tone::bad);
    EXPECT_EQ(line(FTPEventKind::phoneCheck, "", camA).detail, "192.168.1.20");
    EXPECT_EQ(FTPEventLine::look(FTPEventKind::upload), (FTPEventLine::Look{"arrow.down.circle", Tint::green}));
}

TEST(FTPEventLine, LoginFailures)
{
    // The name the camera sent is read from the text after the colon, with or without the closing
    // bracket. It is trimmed and compared without regard to case, so "\tVORBEL " is the right user
    // and the password gets the blame. A blank name is treated like a missing one: the advice then
    // covers both user name and password.
    const struct {
        const char* detail;
        const char* title;
        const char* detailOut;
    } cases[] = {
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: anonymous)", "ชื่อผู้ใช้ไม่ใช่ vorbel — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)",
         "กล้องส่งมา anonymous (ต้องไม่ใช่ Anonymous)"},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: \tVORBEL )", "รหัสไม่ถูก — เช็ครหัสในกล้อง", ""},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา:   )", "ชื่อผู้ใช้หรือรหัสไม่ตรง — เช็คในกล้อง", ""},
        {"ไม่ผ่าน", "ชื่อผู้ใช้หรือรหัสไม่ตรง — เช็คในกล้อง", ""},
        {"ชื่อผู้ใช้ที่กล้องส่งมา: admin", "ชื่อผู้ใช้ไม่ใช่ vorbel — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)",
         "กล้องส่งมา admin (ต้องไม่ใช่ Anonymous)"},
    };
    for (const auto& c : cases) {
        const FTPEventLine l = line(FTPEventKind::loginFailed, QString::fromUtf8(c.detail), QStringLiteral("กล้อง A"));
        EXPECT_EQ(l.title, QString::fromUtf8(c.title)) << c.detail;
        EXPECT_EQ(l.detail, QString::fromUtf8(c.detailOut)) << c.detail;
        EXPECT_EQ(l.tone, FTPEventLine::Tone::bad);
    }
}

// A login refused while a stand-in password served (the keyring was
// locked, out of reach, or did not answer) is the keyring's doing when the
// camera sent the right user name; a name that is wrong, or none, keeps its
// own advice.
TEST(FTPEventLine, LoginRefusedWhileAStandInServed)
{
    const QString keyring = QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้");
    const QString unreachable = QStringLiteral("ติดต่อที่เก็บรหัสผ่านของเครื่องนี้ไม่ได้ — กล้องจึงยังล็อกอินไม่ได้");
    const QString silent = QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ไม่ตอบ — กล้องจึงยังล็อกอินไม่ได้");
    // Rows that leave out the reason get "locked" from the default. The row with a repeat count
    // after the bracket checks that this suffix does not end up in the user name, which would turn
    // a right name into a wrong one.
    const struct {
        const char* detail;
        bool standIn;
        QString title;
        StandInReason reason = StandInReason::locked;
    } cases[] = {
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)", true, unreachable, StandInReason::unreachable},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: anonymous)", true,
         QStringLiteral("ชื่อผู้ใช้ไม่ใช่ vorbel — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)"), StandInReason::unreachable},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)", true, silent, StandInReason::noAnswer},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: anonymous)", true,
         QStringLiteral("ชื่อผู้ใช้ไม่ใช่ vorbel — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)"), StandInReason::noAnswer},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)", true, keyring},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: \tVORBEL )", true, keyring},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel) · ซ้ำอีก 4 ครั้ง", true, keyring},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)", false, QStringLiteral("รหัสไม่ถูก — เช็ครหัสในกล้อง")},
        {"ไม่ผ่าน (ชื่อผู้ใช้ที่กล้องส่งมา: anonymous)", true,
         QStringLiteral("ชื่อผู้ใช้ไม่ใช่ vorbel — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)")},
        {"ไม่ผ่าน", true, QStringLiteral("ชื่อผู้ใช้หรือรหัสไม่ตรง — เช็คในกล้อง")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.detail) + (c.standIn ? " (stand-in)" : ""));
        FTPEvent ev;
        ev.kind = FTPEventKind::loginFailed;
        ev.detail = QString::fromUtf8(c.detail);
        ev.ip = QStringLiteral("192.168.1.20");
        ev.standIn = c.standIn;
        ev.standInReason = c.reason;
        const FTPEventLine l = FTPEventLine::of(ev, kUser, QStringLiteral("กล้อง A"));
        EXPECT_EQ(l.title, c.title);
        // In this table the detail is filled exactly for the rows where the camera sent
        // "anonymous"; there it repeats the name that was sent.
        EXPECT_EQ(l.detail.isEmpty(), !ev.detail.contains(QStringLiteral("anonymous")));
        EXPECT_EQ(l.tone, FTPEventLine::Tone::bad);
        EXPECT_EQ(l.symbol, "person.crop.circle.badge.xmark");
    }
}

TEST(FTPEventLine, UploadChips)
{
    // Sizes of 1024 KB and more change to MB (2048 / 1024 = 2.0), while 900 stays in KB. 12.3
    // seconds is rounded to 12 and 3.24 to 3.2. The speed is dropped, either wording of the long
    // advice shrinks to a short Wi-Fi chip, and a size that is not a number is skipped without
    // losing the time after it.
    const struct {
        const char* detail;
        const char* title;
        const char* chips;
    } cases[] = {
        {"A.JPG · 2048 KB · 12.3 วิ", "รับรูป A.JPG", "2.0 MB · 12 วิ"},
        {"A.JPG · 900 KB · 3.24 วิ", "รับรูป A.JPG", "900 KB · 3.2 วิ"},
        {"A.JPG · 900 KB · 3.24 วิ · 277 KB/วิ · Wi-Fi ช้า — ขยับกล้องให้ใกล้เราเตอร์/hotspot", "รับรูป A.JPG",
         "900 KB · 3.2 วิ · Wi-Fi ช้า"},
        {"A.JPG · 900 KB · 3.24 วิ · ย้ายกล้อง/คอมพิวเตอร์ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium", "รับรูป A.JPG",
         "900 KB · 3.2 วิ · Wi-Fi ช้า"},
        {"A.JPG · big KB · 3.24 วิ", "รับรูป A.JPG", "3.2 วิ"},
        {"A.JPG", "รับรูป A.JPG", ""},
        {"", "รับรูป ", ""},
    };
    for (const auto& c : cases) {
        const FTPEventLine l = line(FTPEventKind::upload, QString::fromUtf8(c.detail));
        EXPECT_EQ(l.title, QString::fromUtf8(c.title)) << c.detail;
        EXPECT_EQ(l.detail, QString::fromUtf8(c.chips)) << c.detail;
    }
    // With no size or time in the text, the camera's name is the whole detail and no separator is
    // left over.
    EXPECT_EQ(line(FTPEventKind::upload, "A.JPG", QStringLiteral("กล้อง B")).detail, QStringLiteral("กล้อง B"));
    // The advice is replaced inside the text, and what stands before it stays.
    EXPECT_EQ(FTPEventLine::friendly(QStringLiteral("x ย้ายกล้อง/คอมพิวเตอร์ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium")),
              QStringLiteral("x ขยับกล้องให้ใกล้เราเตอร์/hotspot · ตั้งขนาดภาพ (Image size) → JPEG: S (เล็ก)"));
}
