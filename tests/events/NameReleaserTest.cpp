/*
 * Drives NameReleaser with a scripted runner in place of the real tool and with the time of each
 * pass given as an argument, so minutes go by without waiting. A typical test writes the list with
 * a chosen file date, makes or removes folders under the root, calls pass() at growing offsets
 * from t0 and compares the output with the recorded runner calls. The releaser keeps absence
 * timers, retry times and released names from one pass to the next, so the order of the passes is
 * part of each test. The last test checks the name and list helpers on their own.
 */
#include "events/NameReleaser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A root folder, the deleted-folder list and a runner that answers as told.
struct ReleaserFixture : ::testing::Test {
    // Stays the first member: root and tsv are built from its path, and members are initialised in
    // the order of declaration.
    QTemporaryDir dir;
    QString root = dir.path() + "/out";
    QString tsv = dir.path() + "/trash.tsv";
    // List dates and pass times are both counted from this instant, so the age of the list at a
    // pass is the difference of two offsets.
    QDateTime t0 = QDateTime::currentDateTimeUtc().addSecs(-10);
    QList<QStringList> calls;
    // With these answers a release goes through: status 3 for the listing and the purge does not
    // stop it, and the delete reports 0.
    std::function<NameReleaser::ExecResult(const QStringList&)> answer = [](const QStringList& args) {
        return NameReleaser::ExecResult{args.first() == "deletefile" ? 0 : 3, {}};
    };
    // The lambda looks up answer at each call, so a test can swap it after construction. The call
    // is recorded before the answer runs.
    NameReleaser releaser{"web-release", "", [this](const QString& tool, const QStringList& args) {
                              EXPECT_EQ(tool, "web-release");
                              calls.append(args);
                              return answer(args);
                          }};

    void SetUp() override { QDir().mkpath(root); }

    void writeList(const QStringList& names, const QDateTime& modified)
    {
        QString text;
        for (const QString& n : names)
            text += "2026-07-08T10:00:00Z\t0\t" + n + "\n";
        writeText(text, modified);
    }
    void writeText(const QString& text, const QDateTime& modified)
    {
        QFile f(tsv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.flush();
        // Set after the flush, because writing buffered data later would move the modification
        // time back to the present and spoil the age a test asks for.
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // An empty roots argument means the usual root folder. A pass that returns nothing fails the
    // test here and yields a default Output, so the caller can go on.
    NameReleaser::Output pass(int secondsAfterT0, bool rootsKnown = true, QStringList roots = {})
    {
        const std::optional<NameReleaser::Output> out =
            releaser.pass({tsv, roots.isEmpty() ? QStringList{root} : roots, rootsKnown, true}, t0.addSecs(secondsAfterT0));
        EXPECT_TRUE(out.has_value());
        return out.value_or(NameReleaser::Output{});
    }
    QString released(const QString& name) const
    {
        return QStringLiteral("♻️ ปลดชื่อ \"") + name + QStringLiteral("\" แล้ว — ไม่มีโฟลเดอร์นี้ในเครื่อง ใช้ชื่อนี้กับงานใหม่ได้");
    }
};

} // namespace

TEST_F(ReleaserFixture, ANameIsReleasedAfterAMinuteOfAbsence)
{
    writeList({"Gone", "Here"}, t0);
    QDir().mkpath(root + "/HERE"); // matched without regard to case
    // This pass only starts the timer for Gone. Here has a folder and gets no timer.
    EXPECT_TRUE(pass(0).released.isEmpty());
    QDir().mkpath(root + "/Gone"); // back in between: the timer starts again
    EXPECT_TRUE(pass(30).released.isEmpty());
    QDir(root + "/Gone").removeRecursively();
    EXPECT_TRUE(pass(40).released.isEmpty());
    // Absence counts from the pass at 40, so 99 is 59 s and one second short, while 100 makes the
    // full 60.
    EXPECT_TRUE(pass(99).released.isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    const NameReleaser::Output out = pass(100);
    EXPECT_EQ(out.released, QStringList{"Gone"});
    EXPECT_EQ(out.log, QStringList{released("Gone")});
    EXPECT_EQ(out.recent, QStringList{"Gone"});
    EXPECT_EQ(out.calls, 3);
    // The order matters: first a look for photos under the live name, then the purge of the
    // deleted files, and the marker last. A failure in an earlier step therefore leaves the name
    // unreleased.
    EXPECT_EQ(calls, (QList<QStringList>{
                         {"lsf", "r2:vorbel-photos/events/Gone/", "--config", ""},
                         {"purge", "r2:vorbel-photos/_deleted_files/Gone/", "--config", ""},
                         {"deletefile", "r2:vorbel-photos/_deleted/Gone", "--config", ""},
                     }));
    // The list is still the one dated t0, older than the release at 100, so its row for Gone does
    // not speak against that release.
    EXPECT_TRUE(pass(200).released.isEmpty()); // remembered
}

TEST_F(ReleaserFixture, SkippedPassesSayWhyAndRestartTheAbsenceTimers)
{
    writeList({"Gone", "Kept"}, t0);
    QDir().mkpath(root + "/Kept");
    pass(0);                                  // "Gone" absent since 0
    writeList({"Gone", "Kept"}, t0.addSecs(-901 + 30));
    NameReleaser::Output out = pass(30);      // list 901 s old
    EXPECT_EQ(out.skipped, "stale");
    // Of the two listed names only Gone waits, since Kept has its folder.
    EXPECT_EQ(out.waiting, 1);
    writeList({"Gone", "Kept"}, t0.addSecs(60 + 301));
    EXPECT_EQ(pass(60).skipped, "stale");     // dated 301 s ahead
    writeList({"Gone", "Kept"}, t0.addSecs(70));
    // Gone was first missed at 0, so a timer that survived the skipped passes would have released
    // it here. It starts over at 70 and is due at 130.
    EXPECT_TRUE(pass(70).released.isEmpty()); // absence seen again from here
    EXPECT_EQ(pass(130).released, QStringList{"Gone"});

    out = pass(140, false);
    EXPECT_EQ(out.skipped, "config");
    // A skipped pass still reports the names released earlier.
    EXPECT_EQ(out.recent, QStringList{"Gone"});
    // A root that cannot be seen stops the pass, because each name kept on it would look absent.
    EXPECT_EQ(pass(140, true, {dir.path() + "/unplugged"}).skipped, "root");
    // One bad line spoils the whole list: the good row for A is not used either, and the runner is
    // not called.
    writeText("2026-07-08T10:00:00Z\t0\tA\nnot a line\n", t0.addSecs(150));
    out = pass(150);
    EXPECT_EQ(out.skipped, "unparseable");
    EXPECT_EQ(out.calls, 0);
}

TEST_F(ReleaserFixture, AtMostFiveAttemptsAPass)
{
    const QStringList names{"n1", "n2", "n3", "n4", "n5", "n6", "n7"};
    writeList(names, t0);
    pass(0);
    // All seven names are due at 60, and the first five in list order are taken. The other two
    // keep their timers, so one second later they go without a new minute of waiting.
    EXPECT_EQ(pass(60).released, names.mid(0, 5));
    EXPECT_EQ(pass(61).released, names.mid(5));
}

TEST_F(ReleaserFixture, UnsafeNamesAreNeverReleasedAndSaidOnce)
{
    writeList({"_system", "a\\b", ".."}, t0);
    pass(0);
    // The names are due now, and each gets its one log line instead of an attempt. The pass at 120
    // has nothing to add, and the runner is never asked.
    const NameReleaser::Output out = pass(60);
    EXPECT_EQ(out.log.size(), 3);
    EXPECT_EQ(out.log.first(), QStringLiteral("ไม่ปลดชื่อ \"_system\" ให้อัตโนมัติ — ชื่อมีตัวอักษรพิเศษ · ใช้ชื่องานอื่นแทน"));
    EXPECT_TRUE(pass(120).log.isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ReleaserFixture, OutcomesOfAnAttempt)
{
    const struct {
        const char* name;
        int lsf;
        // Only output with something other than blanks counts as photos: "a.jpg\n" stops the
        // release, while " \n" passes as an empty folder.
        QString lsfOutput;
        // A purge status of 4 with a delete status of 3 still releases the name, as nothing was
        // there to remove. Purge 2 or delete 1 is a failure to be retried.
        int purge;
        int del;
        bool released;
        // Not used for a released row, where the expected line comes from released().
        QString line;
    } cases[] = {
        {"photos still there", 0, "a.jpg\n", 3, 0, false,
         "ยังไม่ปลดชื่อ \"Job\" — บนคลาวด์ยังมีรูปในโฟลเดอร์ชื่อนี้ (ลบงานยังไม่เสร็จ หรือมีงานที่ใช้ชื่อนี้อยู่)"},
        {"listing fails", 1, "", 3, 0, false, "ปลดชื่อ Job ไม่สำเร็จ — จะลองใหม่"},
        {"nothing to purge, nothing to delete", 0, " \n", 4, 3, true, ""},
        {"purge fails", 3, "", 2, 0, false, "ปลดชื่อ Job ไม่สำเร็จ — จะลองใหม่"},
        {"delete fails", 3, "", 0, 1, false, "ปลดชื่อ Job ไม่สำเร็จ — จะลองใหม่"},
    };
    for (const auto& c : cases) {
        // A new releaser for each row, so that timers, retry times and lines already said do not
        // leak from one case into the next.
        NameReleaser r("web-release", "", [&c](const QString&, const QStringList& args) {
            if (args.first() == "lsf")
                return NameReleaser::ExecResult{c.lsf, c.lsfOutput};
            return NameReleaser::ExecResult{args.first() == "purge" ? c.purge : c.del, {}};
        });
        writeList({"Job"}, t0);
        r.pass({tsv, {root}, true, true}, t0);
        const NameReleaser::Output out = *r.pass({tsv, {root}, true, true}, t0.addSecs(60));
        EXPECT_EQ(out.released.size(), c.released ? 1 : 0) << c.name;
        EXPECT_EQ(out.log, QStringList{c.released ? released("Job") : c.line}) << c.name;
        if (c.released)
            continue;
        // Retried five minutes later, and not said again.
        EXPECT_EQ(r.pass({tsv, {root}, true, true}, t0.addSecs(359))->calls, 0) << c.name;
        // The attempt at 60 failed, which puts the next one at 360: the pass at 359 makes no call
        // and this one does.
        const NameReleaser::Output again = *r.pass({tsv, {root}, true, true}, t0.addSecs(360));
        EXPECT_GT(again.calls, 0) << c.name;
        EXPECT_TRUE(again.log.isEmpty()) << c.name;
    }
}

TEST_F(ReleaserFixture, EveryUnicodeFormOfTheNameIsListed)
{
    // An e followed by a combining accent. It looks the same as the single character U+00E9 but
    // makes a different path on the cloud.
    const QString decomposed = QStringLiteral("Cafe\u0301");
    writeList({decomposed}, t0);
    pass(0);
    pass(60);
    // Two listings, one for each form, then one purge and one delete. Photos stored under either
    // spelling would thus be noticed.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls.at(0).at(1), "r2:vorbel-photos/events/" + decomposed + "/");
    EXPECT_EQ(calls.at(1).at(1), QStringLiteral("r2:vorbel-photos/events/Caf\u00E9/"));
    // The marker is removed under the spelling the list uses.
    EXPECT_EQ(calls.at(3).at(1), "r2:vorbel-photos/_deleted/" + decomposed);
}

TEST_F(ReleaserFixture, AReleaseTheListStillShowsAMinuteLaterDidNotTake)
{
    writeList({"Gone", "Other"}, t0);
    QDir().mkpath(root + "/Other");
    pass(0);
    ASSERT_EQ(pass(60).released, QStringList{"Gone"});
    writeList({"Gone", "Other"}, t0.addSecs(119)); // 59 s after: it may still be on its way
    EXPECT_EQ(pass(119).recent, QStringList{"Gone"});
    writeList({"Gone", "Other"}, t0.addSecs(121)); // a minute after: it did not take
    // The list is dated 61 s after the release at 60 and still has the name, so Gone leaves the
    // recent names and its absence is timed afresh from this pass: 180 is 59 s, 181 is 60.
    EXPECT_EQ(pass(121).recent, QStringList{});
    EXPECT_TRUE(pass(180).released.isEmpty()); // absent again only since 121
    EXPECT_EQ(pass(181).released, QStringList{"Gone"});
    writeList({"Other"}, t0.addSecs(300)); // the web no longer lists it
    EXPECT_EQ(pass(300).recent, QStringList{});
}

TEST_F(ReleaserFixture, APassDuringAPassGetsNothing)
{
    writeList({"Gone"}, t0);
    // The outer optional tells whether the nested call was made at all, the inner one is what
    // pass() returned.
    std::optional<std::optional<NameReleaser::Output>> inner;
    answer = [this, &inner](const QStringList& args) {
        // Runs in the middle of the outer pass, from its first runner call. The check keeps later
        // calls from nesting again.
        if (!inner)
            inner = releaser.pass({tsv, {root}, true, true}, t0.addSecs(60));
        return NameReleaser::ExecResult{args.first() == "deletefile" ? 0 : 3, {}};
    };
    pass(0);
    pass(60);
    ASSERT_TRUE(inner.has_value());
    // The nested call returns no value rather than an empty Output, so a caller can tell a refused
    // pass from one with nothing to do.
    EXPECT_FALSE(inner->has_value());
}

TEST(NameReleaserNames, SafeNamesAndStrictList)
{
    // Full-width dots are refused like "..", which they become under compatibility normalisation.
    // Dots inside a longer name, as in x..y, are accepted.
    const struct {
        QString name;
        bool safe;
    } names[] = {
        {"Wedding 2026", true}, {QStringLiteral("งานแต่ง"), true}, {"", false}, {".", false}, {"..", false},
        {QStringLiteral("\uFF0E\uFF0E"), false}, {"_hidden", false}, {"a/b", false}, {"a\\b", false},
        {QStringLiteral("a\u0007"), false}, {QStringLiteral("a\u201Bb"), false}, {QStringLiteral("\u2400"), false},
        {QStringLiteral("bad\uFFFD"), false}, {"x..y", true},
    };
    for (const auto& n : names)
        EXPECT_EQ(NameReleaser::safeName(n.name), n.safe) << n.name.toStdString();

    // U+FF37 is a full-width W, so the key ignores width as well as case.
    EXPECT_EQ(NameReleaser::looseKey(QStringLiteral("\uFF37edding")), NameReleaser::looseKey("WEDDING"));
    // Fractions, time offsets and signed numbers are accepted, a trailing slash, a carriage return
    // and blank lines are dropped. Only the first two tabs separate fields, so "B\tC" stays one
    // name, and the second A is not repeated.
    EXPECT_EQ(NameReleaser::parseStrict("2026-07-08T10:00:00.5+07:00\t-1\tA/\r\n\n2026-07-08T10:00:00Z\t+0\tB\tC\n"
                                        "2026-07-08T10:00:00Z\t1\tA\n"),
              (QStringList{"A", "B\tC"}));
    // Empty text is a valid list with no names, unlike the broken lines below, which give no
    // value.
    EXPECT_EQ(NameReleaser::parseStrict(""), QStringList{});
    // In turn: a time without T and zone, an empty number, a number that is not one, a name that
    // is only a slash, and a missing name field.
    for (const char* bad : {"2026-07-08 10:00:00\t0\tA\n", "2026-07-08T10:00:00Z\t\tA\n", "2026-07-08T10:00:00Z\tx\tA\n",
                            "2026-07-08T10:00:00Z\t0\t/\n", "2026-07-08T10:00:00Z\t0\n"})
        EXPECT_FALSE(NameReleaser::parseStrict(bad).has_value()) << bad;
}
