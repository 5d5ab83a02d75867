#include "tools/manual/Manual.h"
#include "tools/manual/ManualSearch.h"
#include "tools/manual/ManualText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString ids(const QList<ManualTopic>& topics)
{
    QStringList out;
    for (const ManualTopic& t : topics)
        out << t.id;
    return out.join(' ');
}

QString all()
{
    return ids(Manual::topics());
}

} // namespace

TEST(ManualSearch, PlainDropsBoldMarkersAndLowersLatin)
{
    EXPECT_EQ(Manual::plain("กด **▶ เริ่ม** ใน **Lightroom**"), "กด ▶ เริ่ม ใน lightroom");
    EXPECT_EQ(Manual::plain("***"), "*");
    EXPECT_EQ(Manual::plain(""), "");
}

TEST(ManualSearch, QueriesAndTheirResults)
{
    const std::pair<QString, QString> rows[] = {
        // Blank queries list everything; the query is trimmed and lower-cased.
        {"", all()},
        {"   ", all()},
        {" FTP\n", ids(Manual::search("ftp"))},
        {"LIGHTROOM", ids(Manual::search("lightroom"))},
        // A port number: the camera set-up topic through its keywords, then the
        // FTP questions that mention it.
        {"00021", "ftpcam ftpfix fix"},
        {"err:37", "ftpfix fix"},
        // The plain hyphen meets the FTP keywords; U+2011 only texts that carry it.
        {"wi-fi", "start day ftp ftpcam ftplr ftpplugin ftptest ftpnew ftpcable ftpday ftpfix fix"},
        {QString::fromUtf8("wi\u2011fi"), "day ftp ftpnew ftpcable ftpday status fix"},
        // Thai, with tone marks and without, as stored.
        {"ลบงาน", "ftpfix delete fix"},
        {"สไลด์โชว์", "day show"},
        {"บ่าวสาว", "before couple"},
        {"พรีเซ็ต", "ftp ftplr ftptest ftpcable"},
        {"ไวไฟ", "ftp ftpcam ftplr ftpplugin ftptest ftpnew ftpcable ftpday ftpfix fix"},
        {"กลอง", ""}, // "กล้อง" without its tone mark is another word
        // Legend meanings are searched, their names are not.
        {"ถ่ายต่อได้เลย", "status"},
        {"แดง + มีเสียง", ""},
        // Markers, question ids, anchors and paths are never searched.
        {"**", ""},
        {"noupload", ""},
        {"faq-ftp", ""},
        {"/terms", ""},
    };
    for (const auto& [query, expected] : rows)
        EXPECT_EQ(ids(Manual::search(query)), expected) << query.toStdString();
}

// The search finds the texts the build shows: a build without the plug-in
// its own words and not those of the plug-in's set-up it does not show.
TEST(ManualSearch, FindsTheTextsOfTheBuild)
{
    const struct {
        QString query;
        QString with, without;
    } rows[] = {
        {"ไม่มีอะไรต้องติดตั้งเพิ่ม", "", "start"},
        {"plug-in manager", "start", ""},
        {"segment photos", "start", ""},
        {"ตั้งปลั๊กอิน vorbel", "ftp ftpplugin", ""},
        {"auto import", "before ftp ftplr ftpplugin ftptest ftpnew ftpcable ftpfix fix", ""},
        {"ทางรับรูปพร้อม", "", "before"},
        {"โปรแกรมแต่งรูป", "", "before day ftp ftplr ftptest ftpnew ftpcable ftpfix status photos fix"},
        {"ย่อรูป + ส่งผ่านเว็บ", "", ""}, // route labels are not searched
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ids(Manual::search(r.query, true)), r.with) << r.query.toStdString();
        EXPECT_EQ(ids(Manual::search(r.query, false)), r.without) << r.query.toStdString();
    }
}

TEST(ManualSearch, EveryStatusTitleOpensItsQuestion)
{
    const std::pair<const char*, const char*> rows[] = {
        // The one-line status.
        {"ตู้รับไฟล์ FTP เปิดพอร์ตไม่ได้", "ftpport"},
        {"ส่งอัตโนมัติปิดอยู่", "noupload"},
        {"ไม่พบโฟลเดอร์ต้นทาง", "noupload"},
        {"ปลั๊กอินส่งรูปไปคนละโฟลเดอร์", "noupload"},
        {"เชื่อมต่อคลาวด์ไม่ได้ชั่วคราว", "noupload"},
        {"ส่งรอบล่าสุดไม่สำเร็จ", "noupload"},
        {"พื้นที่ในเครื่องเหลือน้อย", "space"},
        {"พร้อมใช้งาน", "noupload"},
        {"ไม่พบ log ปลั๊กอิน Lightroom", "silent"},
        {"Lightroom หยุดเฝ้าโฟลเดอร์", "noupload"},
        {"Lightroom ไม่ได้เฝ้าโฟลเดอร์", "noupload"},
        // The alerts' own titles.
        {"เชื่อมต่อคลาวด์ไม่ได้", "noupload"},
        {"ส่งรูปขึ้นคลาวด์ไม่สำเร็จ", "noupload"},
        {"ติด Wi-Fi โรงแรม เปิดเบราว์เซอร์ล็อกอินใหม่", "captive"},
        {"สตูดิโอส่งรูปไม่ได้ — ติดต่อแอดมิน", "paused"},
        {"ส่งรูปไม่ได้มาเกิน 5 นาที", "stuck"},
        {"Lightroom เงียบมาเกิน 10 นาที", "silent"},
        {"เครื่องนี้ส่งรูปไม่ได้ — ติดต่อแอดมิน", "noupload"},
        // Titles the web side puts on its alerts.
        {"รหัสนี้ใช้ครบ 3 เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน", "devices"},
        {"เครื่องนี้ถูกเพิกถอนสิทธิ์ · ติดต่อแอดมิน", "devices"},
        {"สตูดิโอถูกพักใช้งาน — ติดต่อแอดมิน", "paused"},
        {"สตูดิโอถูกบล็อก — ติดต่อแอดมิน", "paused"},
        {"พื้นที่ของสตูดิโอเต็ม", "quota"},
        {"งานที่เปิดอยู่ครบโควตาแล้ว ลบงานเก่าก่อน", "quota"},
        {"ไฟล์ใหญ่เกิน 30 MB — ส่งไม่ได้", "toolarge"},
        {"รหัสไม่ถูกต้องหรือถูกเปลี่ยนแล้ว — ขอรหัสใหม่จากแอดมิน", "code"},
        {"ต้องอัปเดตก่อนส่งรูป", "update"},
        {"มีเวอร์ชันใหม่ 1.2.0", "update"},
        {"ส่งรูปไม่ได้มา 12 นาที (รอส่ง 40 รูป)", "stuck"},
        {"ต่ออินเทอร์เน็ตไม่ได้ — รูปรอในเครื่อง", "stuck"},
        {"Lightroom เงียบมา 15 นาที", "silent"},
        {"", "noupload"},
        // Case-sensitive: a lower-case "ftp" is not the FTP receiver's line.
        {"ftp", "noupload"},
    };
    QStringList onFix;
    for (const ManualBlock& b : Manual::blocks("fix"))
        for (const ManualFAQ& f : b.faq)
            onFix << f.id;
    for (const auto& [title, question] : rows) {
        EXPECT_EQ(Manual::faqFor(QString::fromUtf8(title)), question) << title;
        EXPECT_TRUE(onFix.contains(question)) << question;
    }
}

TEST(ManualText, BoldRunsAndWordJoiners)
{
    const QChar wj(0x2060);
    const std::pair<QString, QList<ManualRun>> rows[] = {
        {"", {}},
        {"ไม่มีตัวหนา", {{"ไม่มีตัวหนา", false}}},
        {"กด **เริ่ม** แล้ว", {{"กด ", false}, {"เริ่ม", true}, {" แล้ว", false}}},
        {"**เริ่ม**", {{"เริ่ม", true}}},
        {"ก **ข", {{"ก ", false}, {"ข", true}}},
        {"**ก****ข**", {{"ก", true}, {"ข", true}}},
        {"ขึ้นคลาวด์", {{QString("ขึ้นคลา") + wj + "ว" + wj + "ด์", false}}},
        {"**เราเตอร์** กับพรีเซ็ต",
         {{QString("เรา") + wj + "เตอร์", true}, {QString(" กับพรี") + wj + "เซ็ต", false}}},
    };
    for (const auto& [text, runs] : rows)
        EXPECT_EQ(manualText(text), runs) << text.toStdString();
    // Search reads the stored strings, so the joined word is still found as typed.
    EXPECT_TRUE(Manual::search("พรีเซ็ต").contains(Manual::topic("ftplr")));
}
