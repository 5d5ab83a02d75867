/*
 * Checks the plain-text report for the admin: the fixed order of its head lines, the removal of
 * secrets, and the limits on line length, line count and total bytes. Tests start from the same
 * context(), change the fields they care about, build the report and look at it line by line.
 * Redaction and byte cutting are also tested directly, because build() depends on their edge
 * cases. Since the head is checked by line index, a line added to it shifts the expectations after
 * it.
 */
#include "tools/ReportBuilder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("abcd1234efgh5678ijkl9012");

ReportContext context()
{
    ReportContext c;
    c.version = VersionInfo(QStringLiteral("1.4.2"), QStringLiteral("1.4.2.1530"));
    c.pluginInstalled = QStringLiteral("2.0");
    c.system = QStringLiteral("Debian 12");
    c.arch = QStringLiteral("x86_64");
    c.device = DeviceIdentity{QStringLiteral("mac2-0123456789abcdef"), QStringLiteral("Studio PC"), std::nullopt};
    c.mode = QStringLiteral("lr");
    c.ftpSummary = QStringLiteral("FTP ปิด");
    c.secrets = {key, QStringLiteral("ftp-pass-77")};
    c.now = QDateTime(QDate(2025, 3, 8), QTime(7, 5, 9), Qt::UTC);
    return c;
}

QStringList lines(const QString& report)
{
    return report.split(QLatin1Char('\n'));
}

TEST(ReportBuilder, HeadWithoutAStudio)
{
    ReportContext c = context();
    const QStringList l = lines(ReportBuilder::build(c));
    ASSERT_GE(l.size(), 14);
    EXPECT_EQ(l[0], QStringLiteral("=== VORBEL VI VADI · รายงานให้แอดมิน ==="));
    EXPECT_EQ(l[2], QStringLiteral("แอพ: 1.4.2 (15:30) (build 1.4.2.1530)"));
    EXPECT_EQ(l[3], QStringLiteral("ปลั๊กอิน: ติดตั้ง 2.0 · Lightroom ใช้อยู่ ไม่ทราบ"));
    EXPECT_EQ(l[4], QStringLiteral("ระบบ: Debian 12 · x86_64"));
    EXPECT_EQ(l[7], QStringLiteral("สตูดิโอ: ยังไม่ได้ใส่รหัส / อ่านไม่ได้"));
    EXPECT_EQ(l[8], QStringLiteral("FTP: FTP ปิด"));
    EXPECT_EQ(l[11], QStringLiteral("ส่งได้ล่าสุด - · ติดตั้งแต่ - · พักถึง - · มีงานถึง -"));
    EXPECT_EQ(l[12], QStringLiteral("ข้อผิดพลาดล่าสุด: - (-)"));
    EXPECT_EQ(l[13], QStringLiteral("งาน: 0 โฟลเดอร์"));
    EXPECT_EQ(l[14], QStringLiteral("--- บันทึกการทำงานของแอพ (ใหม่สุดก่อน) ---"));
    EXPECT_EQ(l.last(), QStringLiteral("=== จบรายงาน ==="));
    // With no newline at the end, splitting yields no empty last element, so l.last() is the
    // closing marker.
    EXPECT_FALSE(ReportBuilder::build(c).endsWith('\n'));

    c.snapshot.tooLarge = TooLargeFile{QStringLiteral("big.jpg"), 30};
    // The oversized file is reported at index 13, where the job count stood before.
    EXPECT_EQ(lines(ReportBuilder::build(c))[13], QStringLiteral("ไฟล์ใหญ่เกิน: big.jpg > 30 MB"));
}

TEST(ReportBuilder, HeadWithAStudio)
{
    ReportContext c = context();
    StudioInfo s;
    s.id = QStringLiteral("st1");
    s.name = QStringLiteral("Studio A");
    s.status = StudioStatus::blocked;
    s.reason = QStringLiteral("unpaid");
    // This is 3145733 bytes; the five bytes beyond 3 MB must not show in the quota line.
    s.usageBytes = 3 * 1048576 + 5;
    s.jobsActive = 4;
    s.appState = VersionState::older;
    // The count left empty here prints as a dash, which gives -/2 in the device line.
    s.device = StudioDevice{false, QStringLiteral("limit"), 2, std::nullopt};
    s.termsVersion = QStringLiteral("t9");
    c.studio = s;
    c.device.prev = QStringLiteral("mac-oldoldold");
    const QStringList l = lines(ReportBuilder::build(c));
    EXPECT_EQ(l[5], QStringLiteral("เครื่อง: Studio PC (mac2-0123456789abcdef) · เลขเดิม mac-oldoldold"));
    EXPECT_EQ(l[7], QStringLiteral("สตูดิโอ: Studio A (st1) · ถูกบล็อก · unpaid"));
    // With a studio, indexes 8 to 11 hold quota, web versions, device rights and terms; without
    // one, FTP stands at 8. The limits 25 GB, 60 and 30 MB are not set in this test, so they come
    // from defaults.
    EXPECT_EQ(l[8], QStringLiteral("โควตา: ใช้ 3 MB / 25 GB · งาน 4/60 · ไฟล์ ≤ 30 MB"));
    EXPECT_EQ(l[9], QStringLiteral("เวอร์ชันบนเว็บ: แอพ older · ปลั๊กอิน unknown · ล่าสุด -"));
    EXPECT_EQ(l[10], QStringLiteral("สิทธิ์เครื่องนี้: ไม่ได้ (limit) · ใช้ -/2 เครื่อง"));
    EXPECT_EQ(l[11], QStringLiteral("ข้อตกลง: เว็บต้องการฉบับ t9 · ยอมรับแล้ว - · ในแอพ 2026-10b"));
}

// A result of nullopt means the whole line is dropped, which happens when it names the admin key
// header in whatever letter case. Otherwise secrets are masked inside the line, also regardless of
// case. The four-character pw4! is masked but the three-character abc is not, since so short a
// secret would blot out ordinary words.
TEST(ReportBuilder, RedactionOfOneLine)
{
    const QStringList secrets = {key, QStringLiteral("pw4!"), QStringLiteral("abc")};
    const QString home = QDir::homePath();
    const struct {
        QString line;
        std::optional<QString> result;
    } cases[] = {
        {"GET /x X-Admin-Key: y", std::nullopt},
        {"x-ADMIN-key", std::nullopt},
        {"key " + key, "key [ซ่อน]"},
        // The studio key in other letter cases, and next to an underscore.
        {"key " + key.toUpper(), "key [ซ่อน]"},
        {"k_" + key + "_", "k_[ซ่อน]_"},
        {"word abcdefghijklmnopqrstuvw end", "word abcdefghijklmnopqrstuvw end"},   // 23
        {"word abcdefghijklmnopqrstuvwxy end", "word abcdefghijklmnopqrstuvwxy end"}, // 25
        {"pass pw4! and PW4!", "pass [ซ่อน] and [ซ่อน]"},
        {"abc stays", "abc stays"},
        {"file " + home + "/Pictures/x.jpg", "file ~/Pictures/x.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportBuilder::redact(c.line, secrets), c.result) << qPrintable(c.line);
}

TEST(ReportBuilder, LongLinesAreCleanedBeforeTheyAreCut)
{
    ReportContext c = context();
    const QString filler(390, QLatin1Char('x'));
    // The key straddles the 400th character: cutting first would leave a part of it.
    c.engineLog = {filler + QStringLiteral(" ") + key, QString(401, QLatin1Char('y')), QString(400, QLatin1Char('z'))};
    c.snapshot.recentLog = {QStringLiteral("10:00:00  ftp-pass-77 used"), QStringLiteral("10:00:01  X-ADMIN-KEY: ") + key};
    const QString report = ReportBuilder::build(c);
    // Filler and space take 391 characters, so a cut at 400 made too early would leave the first 9
    // characters of the key. That is the piece searched for here.
    EXPECT_FALSE(report.contains(key.left(9)));
    EXPECT_FALSE(report.contains(QStringLiteral("ftp-pass-77")));
    EXPECT_FALSE(report.contains(QStringLiteral("ADMIN"), Qt::CaseInsensitive));
    const QStringList l = lines(report);
    // After masking, the line has 390 + 1 + 6 = 397 characters, so it is under the limit and gets
    // no ellipsis.
    EXPECT_TRUE(l.contains(filler + QStringLiteral(" [ซ่อน]")));
    // The limit is inclusive: 401 characters become 400 plus an ellipsis, and exactly 400 stay as
    // they are.
    EXPECT_TRUE(l.contains(QString(400, QLatin1Char('y')) + QStringLiteral("…")));
    EXPECT_TRUE(l.contains(QString(400, QLatin1Char('z'))));
    EXPECT_TRUE(l.contains(QStringLiteral("10:00:00  [ซ่อน] used")));
}

TEST(ReportBuilder, PluginTailKeepsTheLastFifty)
{
    ReportContext c = context();
    for (int i = 0; i < 80; ++i)
        c.pluginLogTail << QStringLiteral("line %1").arg(i);
    QStringList l = lines(ReportBuilder::build(c));
    const qsizetype title = l.indexOf(QStringLiteral("--- log ปลั๊กอิน Lightroom (50 บรรทัดท้าย) ---"));
    ASSERT_GE(title, 0);
    EXPECT_EQ(l[title + 1], QStringLiteral("line 30"));
    EXPECT_EQ(l[title + 50], QStringLiteral("line 79"));

    c.pluginLogTail.clear();
    l = lines(ReportBuilder::build(c));
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("--- log ปลั๊กอิน Lightroom (0 บรรทัดท้าย) ---"));
}

TEST(ReportBuilder, LogBlockYieldsToTheSizeCap)
{
    const QString appTitle = QStringLiteral("--- บันทึกการทำงานของแอพ (ใหม่สุดก่อน) ---");
    const QString webTitle = QStringLiteral("--- บันทึกตัวส่งผ่านเว็บ (ใหม่สุดก่อน) ---");
    const auto cost = [](const QString& line) { return qint64(line.toUtf8().size() + 1); };
    ReportContext c = context();
    // Fifty empty lines are in place before measuring, so the count in the block's title and the
    // number of newlines stay the same once the lines are filled.
    c.pluginLogTail = QStringList(50, QString());
    // What the head and the plug-in block cost with empty lines.
    const qint64 fixed = ReportBuilder::build(c).toUtf8().size() + 1 - cost(appTitle) - cost(webTitle);
    // Grow the plug-in lines (at most 400 characters each) until 200 bytes are left.
    const qint64 left = 200;
    qint64 extra = ReportBuilder::maxBytes - fixed - left;
    for (QString& line : c.pluginLogTail) {
        const qint64 bytes = std::min<qint64>(extra, 1588);
        // Builds exactly the wanted number of bytes: an emoji takes 4 in UTF-8 and p takes 1, so
        // 10 bytes become two emoji and two p.
        line = QString(QStringLiteral("😀")).repeated(bytes / 4) + QString(bytes % 4, QLatin1Char('p'));
        extra -= bytes;
    }
    ASSERT_EQ(extra, 0);
    c.engineLog = QStringList(20, QStringLiteral("10:00:00  a"));
    c.snapshot.recentLog = {QStringLiteral("10:00:00  b")};

    const QString report = ReportBuilder::build(c);
    const QStringList l = lines(report);
    // The app title costs 105 of the 200 bytes and a log line costs 12, so 95 / 12 gives 7 of the
    // 20 lines. The 11 bytes left cannot hold the web title, so that block disappears together
    // with its title.
    const qint64 fit = (left - cost(appTitle)) / cost(c.engineLog[0]);
    ASSERT_GT(fit, 0);
    EXPECT_TRUE(l.contains(appTitle));
    EXPECT_EQ(l.count(QStringLiteral("10:00:00  a")), fit);
    EXPECT_FALSE(l.contains(webTitle));
    EXPECT_EQ(l.last(), QStringLiteral("=== จบรายงาน ==="));
    EXPECT_LE(report.toUtf8().size(), ReportBuilder::maxBytes);
}

TEST(ReportBuilder, CutNeverSplitsACharacter)
{
    const QString two = QStringLiteral("กข"); // 6 bytes
    // Each Thai letter takes 3 bytes, so 5 bytes hold one whole letter and 2 bytes hold none. In
    // the last case the emoji would need bytes 2 to 5, so a limit of 4 leaves only the a.
    EXPECT_EQ(ReportBuilder::cut(two, 5), QStringLiteral("ก"));
    EXPECT_EQ(ReportBuilder::cut(two, 2), QString());
    EXPECT_EQ(ReportBuilder::cut(two, 6), two);
    EXPECT_EQ(ReportBuilder::cut(QStringLiteral("a😀"), 4), QStringLiteral("a"));
}

} // namespace
