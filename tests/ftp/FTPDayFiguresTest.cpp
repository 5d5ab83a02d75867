// Today's figures kept beside the FTP log, and how a start reads them back.
#include "ServerRig.h"

#include "QtPrinters.h"

#include "ftp/FTPDayFigures.h"
#include "ftp/FTPLog.h"

#include <gtest/gtest.h>

void PrintTo(const FTPDayFigures::Earlier& e, std::ostream* os)
{
    QStringList seconds;
    for (const double s : e.seconds)
        seconds.append(QString::number(s));
    *os << e.day.toStdString() << ": " << e.received << " photos [" << seconds.join(' ').toStdString() << "], "
        << e.drops << " drops";
}

namespace {

const QString kCamera = QStringLiteral("192.168.1.31");

// A day of the FTP server as its log and figures record it, step by step,
// written as the server writes them: on the log's writer, each photo's
// record once its upload line is in the log.
struct Day {
    testsupport::TempHome home;
    ScriptedFileWriter disk;
    QString log = home.paths().logs() + QStringLiteral("/ftp.log");
    FTPDayFigures figures{log, disk};
    QDateTime now{QDate(2024, 5, 2), QTime(10, 0)};

    ~Day() { FTPLog::flush(); }

    QString day() const { return FTPDayFigures::dayOf(now); }
    // Each line a second after the one before.
    void line(const QString& kind, const QString& text, const FTPLog::Written& written = {})
    {
        FTPLog::line(log, {kCamera, kind, text}, now.addSecs(++lines), disk, written);
    }
    int lines = 0;
    bool olderVersion = false; // writes the log only, as an older version did

    // A photo counted: its upload line, then its record.
    void photo(std::optional<double> seconds = 2.0)
    {
        FTPLog::Written record;
        if (!olderVersion)
            record = [figures = figures, day = day(), seconds](qint64 size, const QByteArray& line) {
                figures.photo(day, seconds, {size, line});
            };
        line(QStringLiteral("upload"), uploadDetail(seconds), record);
    }
    static QString uploadDetail(std::optional<double> seconds)
    {
        return seconds ? QStringLiteral("DSC_0001.JPG · 900 KB · %1 วิ · 450 KB/วิ").arg(*seconds, 0, 'f', 1)
                       : QStringLiteral("DSC_0001.JPG · 900 KB");
    }
    // A logged-in camera resets its idle connection: the log's lines, and the counted drop.
    void drop()
    {
        line(QStringLiteral("login"), QStringLiteral("ล็อกอินสำเร็จ"));
        line(QStringLiteral("drop"), QStringLiteral("why=ECONNRESET mid=0 kb=0 silent=4s"));
        if (!olderVersion)
            FTPLog::afterQueued([figures = figures, day = day()] { figures.drop(day); });
        line(QStringLiteral("drop"), QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ"));
    }
    // Lines enough that the next one rotates the log.
    void fillLog() { line(QStringLiteral("cmd"), QString(1'000'001, QLatin1Char('x'))); }
    // The earlier run as it stops: a new run reads the day back.
    FTPDayFigures::Earlier restart()
    {
        FTPLog::flush();
        disk.fail = {};
        olderVersion = false;
        figures = FTPDayFigures(log, disk);
        return figures.readBack(now);
    }
};

FTPDayFigures::Earlier figuresOf(qint64 received, QList<double> seconds, qint64 drops = 0)
{
    return {FTPDayFigures::dayOf(QDateTime(QDate(2024, 5, 2), QTime(10, 0))), received, seconds, drops};
}

} // namespace

// Whatever the log's rotation dropped and wherever the earlier run stopped,
// the day's photos count once: read back at the next start, at every start
// after it, and with the photos counted after it.
TEST(FTPDayFigures, TheDayIsReadBackWhateverTheLogLostAndWhereverTheRunStopped)
{
    enum class Step {
        photo,          // a photo counted, 2 s
        untimedPhoto,   // a photo counted whose transfer time is not known
        drop,           // a counted drop
        fillLog,        // the next line rotates the log
        endLine,        // a line of no count
        stopBeforeRecord, // a photo's upload line, and the stop before its record
        stopInRecord,   // a photo's upload line, and the stop in the middle of its record
        yesterday,      // the steps after it happen a day earlier
        today,          // ... and today again
        olderVersion,   // the steps after it are an older version's, which keeps no figures
    };
    using S = Step;
    const struct {
        const char* what;
        QList<Step> steps;
        FTPDayFigures::Earlier expected;
    } cases[] = {
        {"photos and drops, the log rotated twice since",
         {S::photo, S::untimedPhoto, S::drop, S::fillLog, S::photo, S::fillLog, S::endLine},
         figuresOf(3, {2.0, 2.0}, 1)},
        {"stopped between a photo's upload line and its record", {S::photo, S::stopBeforeRecord},
         figuresOf(2, {2.0, 2.0})},
        {"... just after the log rotated", {S::photo, S::fillLog, S::stopBeforeRecord}, figuresOf(2, {2.0, 2.0})},
        {"... and lines written after it (by the next start)", {S::photo, S::stopBeforeRecord, S::endLine, S::endLine},
         figuresOf(2, {2.0, 2.0})},
        {"stopped in the middle of a photo's record", {S::photo, S::photo, S::stopInRecord},
         figuresOf(3, {2.0, 2.0, 2.0})},
        {"the last line of the log is a photo's upload line, just after the log rotated",
         {S::photo, S::fillLog, S::photo}, figuresOf(2, {2.0, 2.0})},
        {"no photo yet, the last line of the log is a drop's", {S::drop}, figuresOf(0, {}, 1)},
        {"a day begun by an older version", {S::olderVersion, S::photo, S::untimedPhoto, S::drop},
         figuresOf(2, {2.0}, 1)},
        {"... whose last line is a photo's upload line", {S::olderVersion, S::photo, S::drop, S::photo},
         figuresOf(2, {2.0, 2.0}, 1)},
        {"yesterday's figures only", {S::yesterday, S::photo, S::drop, S::today}, figuresOf(0, {})},
        {"yesterday's figures, then today's", {S::yesterday, S::photo, S::photo, S::today, S::photo, S::drop},
         figuresOf(1, {2.0}, 1)},
        {"yesterday's figures, then an older version's today", {S::yesterday, S::photo, S::today, S::olderVersion,
                                                                 S::photo, S::photo},
         figuresOf(2, {2.0, 2.0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Day day;
        const QDateTime today = day.now;
        for (const Step step : c.steps) {
            switch (step) {
            case S::photo:
                day.photo();
                break;
            case S::untimedPhoto:
                day.photo(std::nullopt);
                break;
            case S::drop:
                day.drop();
                break;
            case S::fillLog:
                day.fillLog();
                break;
            case S::endLine:
                day.line(QStringLiteral("end"), QStringLiteral("why=quit mid=0 kb=0 silent=0s"));
                break;
            case S::stopBeforeRecord:
                day.line(QStringLiteral("upload"), Day::uploadDetail(2.0));
                break;
            case S::stopInRecord:
                // The record is cut short, as a stop in the middle of its write leaves it.
                FTPLog::flush();
                day.disk.fail = [path = day.figures.path()](const ScriptedFileWriter::Call& call) {
                    return call.path == path ? EIO : 0;
                };
                day.photo();
                break;
            case S::yesterday:
                day.now = today.addDays(-1);
                break;
            case S::today:
                day.now = today;
                break;
            case S::olderVersion:
                day.olderVersion = true;
                break;
            }
        }
        EXPECT_EQ(day.restart(), c.expected);
        EXPECT_EQ(day.restart(), c.expected) << "at the next start";
        day.photo(4.0);
        FTPDayFigures::Earlier more = c.expected;
        more.received += 1;
        more.seconds.append(4.0);
        EXPECT_EQ(day.restart(), more) << "with one more photo";
    }
}

// Only the last 50 transfer times make the average.
TEST(FTPDayFigures, KeepsTheLastFiftyTransferTimes)
{
    Day day;
    QList<double> last;
    for (int i = 1; i <= 60; ++i) {
        day.photo(i);
        if (i > 10)
            last.append(i);
    }
    EXPECT_EQ(day.restart(), figuresOf(60, last));
}
