/*
 * Turns a ReportContext into one text of limited size. head() writes the state lines; build()
 * passes them and the three logs through redact(), reserves room for the state lines and the
 * plug-in tail, and fills the rest with the app's and the uploader's log. Redaction comes before
 * every shortening that follows it, because a secret cut in half would no longer be recognised.
 * The only thing kept between calls is the compiled pattern in token().
 */
#include "tools/ReportBuilder.h"

#include "core/Fmt.h"
#include "core/Graphemes.h"
#include "web/ApiCode.h"
#include "web/PDPA.h"

#include <QDir>
#include <QTextBoundaryFinder>

namespace ReportBuilder {

namespace {

// Limit for one log line, given to Graphemes::first(). State lines are not shortened by it.
constexpr int longLine = 400;

// Qt prints no offset for a plain local time, so the value is first tied to its offset: noon in
// Bangkok reads "2024-05-01T12:00:00+07:00". At offset zero it is turned into UTC, which prints
// "Z". A missing date gives "-".
QString stamp(const std::optional<QDateTime>& date)
{
    if (!date)
        return QStringLiteral("-");
    const QDateTime local = date->toLocalTime();
    const int offset = local.offsetFromUtc();
    return offset == 0 ? local.toUTC().toString(Qt::ISODate) : local.toOffsetFromUtc(offset).toString(Qt::ISODate);
}

QString num(qint64 n)
{
    return QString::number(n);
}

// These lines are raw and may hold secrets, for instance in the last error; build() must clean
// them before use.
QStringList head(const ReportContext& c)
{
    QStringList lines;
    lines << QStringLiteral("=== VORBEL VI VADI · รายงานให้แอดมิน ===") << QStringLiteral("เวลา: ") + stamp(c.now)
          << QStringLiteral("แอพ: ") + c.version.display + QStringLiteral(" (build ") + c.version.build + QStringLiteral(")")
          << QStringLiteral("ปลั๊กอิน: ติดตั้ง ") + c.pluginInstalled.value_or(QStringLiteral("ไม่พบ"))
                 + QStringLiteral(" · Lightroom ใช้อยู่ ") + c.pluginRunning.value_or(QStringLiteral("ไม่ทราบ"))
          << QStringLiteral("ระบบ: ") + c.system + QStringLiteral(" · ") + c.arch;
    QString device = QStringLiteral("เครื่อง: ") + c.device.name + QStringLiteral(" (") + c.device.id + QStringLiteral(")");
    if (c.device.prev)
        device += QStringLiteral(" · เลขเดิม ") + *c.device.prev;
    lines << device << QStringLiteral("โหมด: ") + c.mode;

    // Without a studio this single line stands in for the quota, version, device and terms lines.
    if (!c.studio) {
        lines << QStringLiteral("สตูดิโอ: ยังไม่ได้ใส่รหัส / อ่านไม่ได้");
    } else {
        const StudioInfo& s = *c.studio;
        QString studio = QStringLiteral("สตูดิโอ: ") + s.name + QStringLiteral(" (") + s.id + QStringLiteral(") · ") + s.statusThai();
        if (s.reason)
            studio += QStringLiteral(" · ") + *s.reason;
        lines << studio
              << QStringLiteral("โควตา: ใช้ ") + Fmt::bytes(s.usageBytes) + QStringLiteral(" / ") + Fmt::bytes(s.limits.maxBytes)
                     + QStringLiteral(" · งาน ") + num(s.jobsActive) + QStringLiteral("/") + num(s.limits.maxJobs)
                     + QStringLiteral(" · ไฟล์ ≤ ") + num(s.limits.maxFileMB) + QStringLiteral(" MB")
              << QStringLiteral("เวอร์ชันบนเว็บ: แอพ ") + VersionStates::rawValue(s.appState) + QStringLiteral(" · ปลั๊กอิน ")
                     + VersionStates::rawValue(s.pluginState) + QStringLiteral(" · ล่าสุด ")
                     + (s.versions.latestApp.isEmpty() ? QStringLiteral("-") : s.versions.latestApp);
        if (s.device) {
            const StudioDevice& d = *s.device;
            lines << QStringLiteral("สิทธิ์เครื่องนี้: ")
                    + (d.allowed ? QStringLiteral("ใช้ได้") : QStringLiteral("ไม่ได้ (") + d.reason + QStringLiteral(")"))
                    + QStringLiteral(" · ใช้ ") + (d.used ? num(*d.used) : QStringLiteral("-")) + QStringLiteral("/")
                    + (d.max ? num(*d.max) : QStringLiteral("-")) + QStringLiteral(" เครื่อง");
        }
        if (s.termsVersion)
            lines << QStringLiteral("ข้อตกลง: เว็บต้องการฉบับ ") + *s.termsVersion + QStringLiteral(" · ยอมรับแล้ว ")
                    + s.pdpaVersion.value_or(QStringLiteral("-")) + QStringLiteral(" · ในแอพ ") + PDPA::appVersion();
    }
    const UploaderSnapshot& u = c.snapshot;
    lines << QStringLiteral("FTP: ") + c.ftpSummary << QStringLiteral("--- สถานะตัวส่ง ---")
          << QStringLiteral("state=") + UploaderStates::rawValue(u.state) + QStringLiteral(" · รอส่ง ") + num(u.pending)
                 + QStringLiteral(" · ส่งแล้วรอบนี้ ") + num(u.uploadedSession) + QStringLiteral(" · ล้ม 24 ชม. ") + num(u.failed24h)
          << QStringLiteral("ส่งได้ล่าสุด ") + stamp(u.lastSuccessAt) + QStringLiteral(" · ติดตั้งแต่ ") + stamp(u.stuckSince)
                 + QStringLiteral(" · พักถึง ") + stamp(u.backoffUntil) + QStringLiteral(" · มีงานถึง ") + stamp(u.activeUntil)
          << QStringLiteral("ข้อผิดพลาดล่าสุด: ") + (u.lastError.isEmpty() ? QStringLiteral("-") : u.lastError) + QStringLiteral(" (")
                 + (u.lastErrorCode ? ApiCodes::rawValue(*u.lastErrorCode) : QStringLiteral("-")) + QStringLiteral(")");
    if (u.tooLarge)
        lines << QStringLiteral("ไฟล์ใหญ่เกิน: ") + u.tooLarge->name + QStringLiteral(" > ") + num(u.tooLarge->limitMB) + QStringLiteral(" MB");
    lines << QStringLiteral("งาน: ") + num(u.jobs.size()) + QStringLiteral(" โฟลเดอร์");
    return lines;
}

// A log line made safe, then shortened; none when it must go.
std::optional<QString> logLine(const QString& line, const QStringList& secrets)
{
    // Redacting must come first: a 24-character key split by the length limit would leave a piece
    // that token() does not match.
    std::optional<QString> clean = redact(line, secrets);
    if (clean) {
        const QString kept = Graphemes::first(*clean, longLine);
        // The sizes differ only if something was cut, so the ellipsis marks shortened lines alone.
        if (kept.size() < clean->size())
            clean = kept + QStringLiteral("…");
    }
    return clean;
}

// With `isLog` false a line is redacted but keeps its full length. Lines that redact() rejects
// vanish without a placeholder.
QStringList cleaned(const QStringList& lines, const QStringList& secrets, bool isLog)
{
    QStringList out;
    for (const QString& line : lines) {
        if (const std::optional<QString> clean = isLog ? logLine(line, secrets) : redact(line, secrets))
            out << *clean;
    }
    return out;
}

// Bytes of UTF-8 plus one for the newline: "งาน" costs 3 × 3 + 1 = 10. A joined text has one
// newline fewer than lines, so the sum of costs is one byte above the real size.
qint64 cost(const QString& line)
{
    return line.toUtf8().size() + 1;
}

// The title is put in uncleaned, so it must never carry text from the context; the callers build
// it from constants and a count.
QStringList titled(const QString& title, const QStringList& lines, const QStringList& secrets)
{
    return QStringList{title} + cleaned(lines, secrets, true);
}

} // namespace

// The look-arounds demand exactly 24: a run of 25 letters does not match, while 24 between hyphens
// or spaces do. The pattern is compiled once, at the first call.
const QRegularExpression& token()
{
    static const QRegularExpression re(QStringLiteral("(?<![A-Za-z0-9])[A-Za-z0-9]{24}(?![A-Za-z0-9])"));
    return re;
}

std::optional<QString> redact(const QString& line, const QStringList& secrets)
{
    // The whole line goes, since whatever stands beside the header name need not have a form that
    // the replacements below recognise.
    if (line.contains(QLatin1String("x-admin-key"), Qt::CaseInsensitive))
        return std::nullopt;
    QString out = line;
    QStringList homes{QDir::homePath()};
    // LOGNAME counts only when USER is not set at all.
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    if (!user.isEmpty())
        homes << QStringLiteral("/home/") + user;
    homes.removeDuplicates();
    for (const QString& home : homes) {
        // Short homes such as "/" or "/root" are left alone; replacing "/" would turn every slash
        // of a line into "~". With the home "/home/ann", "/home/ann/Pictures" becomes
        // "~/Pictures".
        if (home.size() > 7)
            out.replace(home, QStringLiteral("~"));
    }
    for (const QString& secret : secrets) {
        // The length test also keeps empty texts out: replacing an empty string would insert the
        // marker around every character.
        if (secret.size() > 3)
            out.replace(secret, redacted, Qt::CaseInsensitive);
    }
    // Catches key-shaped words that are not among the given secrets.
    out.replace(token(), redacted);
    return out;
}

// Adds up the size of one grapheme at a time and stops before the first that does not fit, so no
// character is split from its marks. "กa" cut to 3 bytes gives "ก"; cut to 2 bytes it gives an
// empty text. Empty input has no next boundary and stays empty.
QString cut(const QString& text, int bytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qint64 total = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        total += text.mid(end, next - end).toUtf8().size();
        if (total > bytes)
            break;
        end = next;
    }
    return text.left(end);
}

QString build(const ReportContext& c)
{
    const QStringList top = cleaned(head(c), c.secrets, false);
    // Keeps the last 50 lines: 80 lines start at index 30, 20 lines at 0. The title below counts
    // them before redaction, so fewer may be printed.
    const QStringList pluginTail = c.pluginLogTail.mid(std::max<qsizetype>(0, c.pluginLogTail.size() - 50));
    QStringList bottom = titled(QStringLiteral("--- log ปลั๊กอิน Lightroom (") + num(pluginTail.size()) + QStringLiteral(" บรรทัดท้าย) ---"),
                                pluginTail, c.secrets);
    bottom << QStringLiteral("=== จบรายงาน ===");
    // These logs run newest first, so the first 200 are the latest. The uploader's log comes
    // second and is the first to lose lines when space runs out.
    const QStringList logs = titled(QStringLiteral("--- บันทึกการทำงานของแอพ (ใหม่สุดก่อน) ---"), c.engineLog.mid(0, 200), c.secrets)
        + titled(QStringLiteral("--- บันทึกตัวส่งผ่านเว็บ (ใหม่สุดก่อน) ---"), c.snapshot.recentLog.mid(0, 200), c.secrets);

    // The state lines and the plug-in tail are charged before any log line. If they alone exceed
    // the limit, the budget turns negative and no log line is taken.
    qint64 budget = maxBytes;
    for (const QString& line : top + bottom)
        budget -= cost(line);
    QStringList taken;
    for (const QString& line : logs) {
        // Stops rather than skips, so the kept log has no hidden gaps: one line that is too big
        // ends both logs.
        if (cost(line) > budget)
            break;
        budget -= cost(line);
        taken << line;
    }
    const QString text = (top + taken + bottom).join(QLatin1Char('\n'));
    // The cut is needed only when the reserved lines are too long by themselves; it then takes the
    // end of the text, closing line included.
    return text.toUtf8().size() > maxBytes ? cut(text, maxBytes) : text;
}

} // namespace ReportBuilder
