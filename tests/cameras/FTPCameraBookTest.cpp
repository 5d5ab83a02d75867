/*
 * Exercises the registry that turns address-based FTP statistics into one row per camera, with a
 * letter, a nickname and a status. An FTPCameraLedger records logins, photos and logouts. sync()
 * hands that state and a time to the book, noteIdentity() then says which model and serial stand
 * behind an address, and rows() joins it all. The order matters: the sync right after a login sets
 * the mark that later divides an address's photos between two cameras. Time is passed in as a
 * value, so day changes and quiet periods need no waiting.
 */
#include "cameras/FTPCameraBook.h"

#include "QtPrinters.h"
#include "TestSupport.h"
#include "platform/SettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Identity = FTPCameraBook::Identity;

const QString kA = QStringLiteral("192.168.1.20");
const QString kB = QStringLiteral("192.168.1.21");

// Takes a day of September 2026. The 30th is its last day, so the tests that cross midnight spell
// out 1 October themselves.
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 9, day), QTime(hour, minute, second));
}

// A null pointer means absent, while "" stays a present but empty text. The identity table needs
// both, because the book has to treat them alike.
std::optional<QString> opt(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

class FTPCameraBookTest : public ::testing::Test {
protected:
    // The book is built on the first call, so a test can fill the settings before the book reads
    // them. The time given counts on that first call and is ignored afterwards. Without an
    // argument the book starts on 30 September at 9:00.
    FTPCameraBook& book(const QDateTime& now = at(30, 9))
    {
        if (!m_book)
            m_book = std::make_unique<FTPCameraBook>(settings, now);
        return *m_book;
    }
    void sync(const QDateTime& now) { book().sync(ledger.cams, now); }
    // One session of `ip` that logs in at `now` and sends `photos` photos.
    void session(const QString& ip, int photos, const QDateTime& now)
    {
        // The sync between the login and the first photo is what lets the book mark how many
        // photos the address had before this session. With a single sync at the end, the new
        // photos would already be in that count.
        ledger.login(ip, now);
        sync(now);
        // Photos arrive one second apart, each 2 MiB in 4 seconds. A session of 3 photos starting
        // at 9:00:00 has them at 9:00:01 to 9:00:03 and logs out at 9:00:04.
        for (int i = 0; i < photos; ++i)
            ledger.received(ip, 2 * 1024 * 1024, 4, QStringLiteral("DSC_%1.JPG").arg(i), now.addSecs(i + 1));
        ledger.logout(ip, now.addSecs(photos + 1));
        sync(now.addSecs(photos + 1));
    }
    QList<FTPCameraRow> rows(const QDateTime& now) { return book().rows(ledger.cams, now); }

    // Declaration order is part of the setup: the settings file path comes from home, and the book
    // is given settings. Members are destroyed in reverse, so the book goes first and the home
    // directory last.
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    FTPCameraLedger ledger;
    std::unique_ptr<FTPCameraBook> m_book;
};

} // namespace

TEST(FTPCameraBookRules, KeysNameKeysLettersAndQuietTexts)
{
    // The best known fact wins: serial, then model, then bare address. An empty serial counts as
    // none. A model key carries the address, since two bodies of one model would otherwise share
    // it. A serial key carries no address, so the same camera gives one key on kA and on kB.
    EXPECT_EQ(FTPCameraBook::key(kA, std::nullopt), "ip:192.168.1.20");
    EXPECT_EQ(FTPCameraBook::key(kA, Identity{}), "ip:192.168.1.20");
    EXPECT_EQ(FTPCameraBook::key(kA, Identity{opt("Nikon Z6III"), opt("")}), "m:Nikon Z6III@192.168.1.20");
    EXPECT_EQ(FTPCameraBook::key(kA, Identity{opt("Nikon Z6III"), opt("3012345")}), "sn:3012345");
    EXPECT_EQ(FTPCameraBook::key(kB, Identity{std::nullopt, opt("3012345")}), "sn:3012345");

    // A serial key names one camera for good and stays as it is. Address and model keys get the
    // day appended, so a nickname bound to an address ends with that day.
    EXPECT_EQ(FTPCameraBook::nameKey("sn:3012345", "2026-09-30"), "sn:3012345");
    EXPECT_EQ(FTPCameraBook::nameKey("ip:192.168.1.20", "2026-09-30"), "ip:192.168.1.20|2026-09-30");
    EXPECT_EQ(FTPCameraBook::nameKey("m:X@1.2.3.4", "2026-09-30"), "m:X@1.2.3.4|2026-09-30");

    // The lowest unused index is handed out, not the one after the highest: with 0 and 2 taken the
    // answer is 1.
    EXPECT_EQ(FTPCameraBook::freeLetter({}), 0);
    EXPECT_EQ(FTPCameraBook::freeLetter({{"a", 0}, {"b", 2}}), 1);

    // The letter repeats every 26 indexes, and from the second round on the round number follows
    // it. Index 27 is 1 past a full round, so B in round 2, "B2"; index 52 starts round 3, "A3".
    const struct { int index; const char* letter; } letters[] = {
        {0, "A"}, {25, "Z"}, {26, "A2"}, {27, "B2"}, {51, "Z2"}, {52, "A3"},
    };
    for (const auto& l : letters)
        EXPECT_EQ(FTPCameraRow::letterOf(l.index), l.letter) << l.index;

    // Zero minutes still reads as one. From 60 minutes on the text changes to whole hours, rounded
    // down: 119 gives 1 and 150 gives 2.
    const struct { int minutes; const char* text; } quiet[] = {
        {0, "เงียบ 1 นาที"}, {1, "เงียบ 1 นาที"}, {59, "เงียบ 59 นาที"},
        {60, "เงียบ 1 ชม."}, {119, "เงียบ 1 ชม."}, {150, "เงียบ 2 ชม."},
    };
    for (const auto& q : quiet)
        EXPECT_EQ(FTPCameraRow::quietText(q.minutes), QString::fromUtf8(q.text)) << q.minutes;
    EXPECT_EQ(FTPCameraRow::defaultName("B"), QStringLiteral("กล้อง B"));
}

TEST(FTPCameraBookRules, SubtractKeepsOnlyWhatCameAfterTheBaseline)
{
    FTPCameraLedger l;
    // The baseline photos take 10 to 14 seconds, the later ones 1 second, so a duration left over
    // from the baseline would show up at once in the list and in the average.
    for (int i = 0; i < 5; ++i)
        l.received(kA, 2 * 1024 * 1024, 10 + i, QStringLiteral("a%1.jpg").arg(i), at(30, 9, i));
    const FTPCameraStats base = l.cams.value(kA);
    for (int i = 0; i < 2; ++i)
        l.received(kA, 1024, 1, QStringLiteral("b%1.jpg").arg(i), at(30, 10, i));
    const FTPCameraStats all = l.cams.value(kA);

    // No baseline and a baseline with nothing counted both have to give the statistics back
    // unchanged, in every compared field.
    EXPECT_EQ(FTPCameraBook::subtract(all, std::nullopt), all);
    EXPECT_EQ(FTPCameraBook::subtract(all, FTPCameraStats::fresh(kA, at(30, 8))), all); // an empty baseline

    // Seven photos minus five leaves two, with 2 x 1024 bytes and the last two durations. The
    // remainder is first seen when the baseline was last seen, because its share of the address
    // starts there.
    const FTPCameraStats part = FTPCameraBook::subtract(all, base);
    EXPECT_EQ(part.receivedToday, 2);
    EXPECT_EQ(part.bytesToday, 2048);
    EXPECT_EQ(part.durations, (QList<double>{1, 1}));
    EXPECT_EQ(part.avgSeconds, 1.0);
    EXPECT_EQ(part.firstSeen, base.lastSeen);
    EXPECT_EQ(part.lastFile, "b1.jpg");

    // Fewer photos than the baseline: nothing left, no last photo.
    const FTPCameraStats none = FTPCameraBook::subtract(base, all);
    // Five minus seven stops at zero instead of going negative, and the last file, its time and
    // the speed are emptied along with it.
    EXPECT_EQ(none.receivedToday, 0);
    EXPECT_FALSE(none.lastReceived);
    EXPECT_EQ(none.lastFile, "");
    EXPECT_TRUE(none.durations.isEmpty());
    EXPECT_FALSE(none.kbps);
}

TEST_F(FTPCameraBookTest, LettersFollowFirstSeenThenAddressText)
{
    ledger.login(QStringLiteral("192.168.1.9"), at(30, 9));
    ledger.login(QStringLiteral("192.168.1.10"), at(30, 9));
    ledger.login(QStringLiteral("192.168.1.5"), at(30, 10));
    sync(at(30, 10));
    EXPECT_EQ(book().letters().value("ip:192.168.1.10"), 0);
    EXPECT_EQ(book().letters().value("ip:192.168.1.9"), 1);
    EXPECT_EQ(book().letters().value("ip:192.168.1.5"), 2);
    EXPECT_EQ(book().keyOfLetter("B"), "ip:192.168.1.9");
    EXPECT_FALSE(book().keyOfLetter("D"));
}

// Each case: what the address was known as, what the next photo says, and
// what the registry makes of it.
TEST_F(FTPCameraBookTest, IdentityOfAnAddress)
{
    // A different serial means a different camera, and an equal serial means the same one even
    // when the model changed. The model decides only when the serials cannot be compared. A new
    // camera does not inherit its predecessor's model ("other serial, no model"), whereas the same
    // camera keeps what a photo leaves out ("serial only").
    const struct {
        const char* name;
        const char* oldModel;
        const char* oldSerial;
        const char* model;
        const char* serial;
        const char* wantModel;
        const char* wantSerial;
        const char* retiredKey; // nullptr: nobody retired
    } cases[] = {
        {"first identity", nullptr, nullptr, "X", "S1", "X", "S1", nullptr},
        {"first identity, both empty", nullptr, nullptr, "", "", nullptr, nullptr, nullptr},
        {"other serial", "X", "S1", "X", "S2", "X", "S2", "sn:S1"},
        {"other serial, no model", "X", "S1", nullptr, "S2", nullptr, "S2", "sn:S1"},
        {"other model, no serial", "X", "S1", "Y", nullptr, "Y", nullptr, "sn:S1"},
        {"other model with a serial", "X", nullptr, "Y", "S3", "Y", "S3", "m:X@192.168.1.20"},
        {"other model, same serial", "X", "S1", "Y", "S1", "Y", "S1", nullptr},
        {"serial only", "X", "S1", nullptr, "S1", "X", "S1", nullptr},
        {"serial learned", "X", nullptr, "X", "S1", "X", "S1", nullptr},
        {"empty texts count as absent", "X", "S1", "", "", "X", "S1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases must not see each other. The next book() call builds a new registry that reads the
        // settings, so the ledger and the stored names are cleared before session() triggers it.
        m_book.reset();
        ledger = FTPCameraLedger();
        settings.remove(FTPCameraBook::namesKey);
        session(kA, 3, at(30, 9));
        // Skipped for the two "first identity" cases, which need an address that nothing has been
        // noted for yet.
        if (c.oldModel || c.oldSerial)
            book().noteIdentity(kA, opt(c.oldModel), opt(c.oldSerial));
        session(kA, 2, at(30, 10)); // a new login: the address's mark is its 3 photos
        book().noteIdentity(kA, opt(c.model), opt(c.serial));

        // An identity is recorded even when both texts were empty; its two fields are then absent.
        ASSERT_TRUE(book().identities().contains(kA));
        const Identity got = book().identities().value(kA);
        EXPECT_EQ(got.model, opt(c.wantModel));
        EXPECT_EQ(got.serial, opt(c.wantSerial));
        if (c.retiredKey) {
            ASSERT_EQ(book().retired().keys(), QStringList{c.retiredKey});
            const FTPCameraBook::Retired r = book().retired().value(c.retiredKey);
            // The address has 5 photos by now, and the retired camera gets the 3 up to the mark.
            // The 2 sent since the second login belong to the newcomer.
            EXPECT_EQ(r.stats.receivedToday, 3);
            EXPECT_EQ(r.stats.liveSessions, 0);
            EXPECT_EQ(r.identity, (Identity{opt(c.oldModel), opt(c.oldSerial)}));
        } else {
            EXPECT_TRUE(book().retired().isEmpty());
        }
    }
}

TEST_F(FTPCameraBookTest, AnotherCameraTakesOverAnAddress)
{
    session(kA, 3, at(30, 9));
    book().noteIdentity(kA, opt("Nikon Z6III"), opt("S1"));
    session(kA, 2, at(30, 10));
    book().noteIdentity(kA, opt("Nikon Z6III"), opt("S2"));

    // The mark outlives the takeover, because the address's ledger entry still counts 5 photos.
    // The new camera's row is 5 - 3 = 2.
    EXPECT_EQ(book().baselines().value(kA).receivedToday, 3);
    const QList<FTPCameraRow> list = rows(at(30, 12));
    ASSERT_EQ(list.size(), 2);
    // S1's row comes from its retired statistics, as no address stands for it any longer. It keeps
    // letter A, so S2 gets the next free one.
    EXPECT_EQ(list[0].id, "sn:S1");
    EXPECT_EQ(list[0].letter, "A");
    EXPECT_EQ(list[0].receivedToday, 3);
    EXPECT_EQ(list[0].serial, opt("S1"));
    EXPECT_EQ(list[1].id, "sn:S2");
    EXPECT_EQ(list[1].letter, "B");
    EXPECT_EQ(list[1].receivedToday, 2);
    EXPECT_EQ(list[1].ip, kA);

    // The first camera comes back on another address: one row with both counts.
    session(kB, 4, at(30, 11));
    book().noteIdentity(kB, opt("Nikon Z6III"), opt("S1"));
    const QList<FTPCameraRow> again = rows(at(30, 12));
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].id, "sn:S1");
    EXPECT_EQ(again[0].receivedToday, 7);
    EXPECT_EQ(again[0].ip, kB);
    EXPECT_EQ(again[0].letter, "A");
}

TEST_F(FTPCameraBookTest, TakeOverWithoutAMarkRetiresNothing)
{
    ledger.received(kA, 1024, 1, "a.jpg", at(30, 9)); // photos but never a login
    sync(at(30, 9));
    book().noteIdentity(kA, opt("X"), opt("S1"));
    // Without a login there is no mark, so nothing tells which photos were whose. The book then
    // changes the identity and key of the address and leaves the photos with it.
    book().noteIdentity(kA, opt("X"), opt("S2"));
    EXPECT_TRUE(book().retired().isEmpty());
    EXPECT_EQ(book().identities().value(kA).serial, opt("S2"));
    EXPECT_TRUE(book().letters().contains("sn:S2"));
}

TEST_F(FTPCameraBookTest, TheSameCameraBetterKnownKeepsItsLetterAndNickname)
{
    session(kA, 1, at(30, 9));
    session(kB, 1, at(30, 9, 30));
    // Learning the model changes the key from the address form to the model form, and index 0
    // moves along with it.
    book().noteIdentity(kA, opt("X"), std::nullopt);
    EXPECT_EQ(book().letters().value("m:X@192.168.1.20"), 0);
    // The name is trimmed, and since a model key is bound to its day it is stored under the key
    // plus "|2026-09-30".
    book().setName("m:X@192.168.1.20", QStringLiteral("  ช่างภาพ 1  "));
    EXPECT_EQ(book().names().value("m:X@192.168.1.20|2026-09-30"), QStringLiteral("ช่างภาพ 1"));

    book().noteIdentity(kA, opt("X"), opt("S9"));
    EXPECT_EQ(book().letters().value("sn:S9"), 0);
    EXPECT_FALSE(book().letters().contains("m:X@192.168.1.20"));
    // The whole map is compared to show that the dated entry has gone, not just that the serial's
    // entry was added. The next check shows the move was also written to the settings.
    EXPECT_EQ(book().names(), (QMap<QString, QString>{{"sn:S9", QStringLiteral("ช่างภาพ 1")}}));
    EXPECT_EQ(settings.map(FTPCameraBook::namesKey).value("sn:S9").toString(), QStringLiteral("ช่างภาพ 1"));

    // The serial's nickname lasts across days; the day's letters start again.
    FTPCameraLedger next;
    // The login at 23:59 is still open after midnight, so the address is in the new day's ledger.
    // Its identity therefore survives the day change; an address missing from the new ledger loses
    // its own, as DayRollStartsAfresh shows.
    next.login(kA, at(30, 23, 59));
    next.received(kA, 1024, 1, "c.jpg", QDateTime(QDate(2026, 10, 1), QTime(8, 0)));
    book().sync(next.cams, QDateTime(QDate(2026, 10, 1), QTime(8, 0)));
    EXPECT_EQ(book().day(), "2026-10-01");
    EXPECT_EQ(book().identities().keys(), QStringList{kA});
    EXPECT_EQ(book().names().value("sn:S9"), QStringLiteral("ช่างภาพ 1"));
    EXPECT_EQ(book().letters(), (QMap<QString, int>{{"sn:S9", 0}}));
}

TEST_F(FTPCameraBookTest, DayRollStartsAfresh)
{
    session(kA, 2, at(30, 9));
    session(kB, 1, at(30, 9, 30));
    book().setName("ip:192.168.1.21", "Second");
    book().noteIdentity(kA, opt("X"), opt("S1"));
    session(kA, 1, at(30, 10));
    book().noteIdentity(kA, opt("X"), opt("S2")); // retires S1
    // The emptiness checks after the roll prove something only if there was a retired camera to
    // clear.
    ASSERT_FALSE(book().retired().isEmpty());

    // The ledger rolled too: only the address with an open session stays.
    FTPCameraLedger next;
    next.login(kB, QDateTime(QDate(2026, 10, 1), QTime(7, 0)));
    book().sync(next.cams, QDateTime(QDate(2026, 10, 1), QTime(7, 0)));
    EXPECT_TRUE(book().retired().isEmpty());
    EXPECT_TRUE(book().baselines().isEmpty());
    EXPECT_TRUE(book().identities().isEmpty());
    EXPECT_TRUE(book().names().isEmpty()); // a day-bound nickname leaves memory
    // This address held index 1 the day before and now starts at 0, as the letters are dealt out
    // anew.
    EXPECT_EQ(book().letters(), (QMap<QString, int>{{"ip:192.168.1.21", 0}}));
    // ... and the store at the next write.
    EXPECT_TRUE(settings.map(FTPCameraBook::namesKey).contains("ip:192.168.1.21|2026-09-30"));
    // An empty nickname adds nothing but still makes the book write its names. Those no longer
    // hold yesterday's entry, so the stored map ends up empty.
    book().setName("ip:192.168.1.21", "");
    EXPECT_TRUE(settings.map(FTPCameraBook::namesKey).isEmpty());

    // After the reset the first login seen gets a zero mark: a takeover
    // retires no photos of the day before.
    next.received(kB, 1024, 1, "x.jpg", QDateTime(QDate(2026, 10, 1), QTime(7, 1)));
    book().sync(next.cams, QDateTime(QDate(2026, 10, 1), QTime(7, 1)));
    book().noteIdentity(kB, opt("Y"), opt("T1"));
    book().noteIdentity(kB, opt("Y"), opt("T2"));
    EXPECT_EQ(book().retired().value("sn:T1").stats.receivedToday, 0);
    // T1 was retired with zero photos and gets no row, which leaves T2 alone in the list.
    EXPECT_EQ(book().rows(next.cams, QDateTime(QDate(2026, 10, 1), QTime(7, 2))).size(), 1);
}

TEST_F(FTPCameraBookTest, StoredNicknamesAtStart)
{
    // This must come before the first book() call, since the stored names are read when the book
    // is built. Its day is then 30 September: the entry dated the 29th is dropped, the serial's
    // entry has no date and stays.
    settings.setValue(FTPCameraBook::namesKey, QVariantMap{
        {"sn:S1", "Main"}, {"ip:1.2.3.4|2026-09-30", "Today"}, {"ip:1.2.3.4|2026-09-29", "Yesterday"}});
    EXPECT_EQ(book().names().keys(), (QStringList{"ip:1.2.3.4|2026-09-30", "sn:S1"}));
    EXPECT_EQ(settings.map(FTPCameraBook::namesKey).size(), 2); // written back without the old one
}

TEST_F(FTPCameraBookTest, StoredNicknamesOfTheWrongShapeAreIgnored)
{
    // One value that is not text makes the book ignore the whole map, including the valid name of
    // S1. The stored data is left as it was, so nothing is lost by reading it.
    const QVariantMap stored{{"sn:S1", "Main"}, {"sn:S2", 7}};
    settings.setValue(FTPCameraBook::namesKey, stored);
    EXPECT_TRUE(book().names().isEmpty());
    EXPECT_EQ(settings.map(FTPCameraBook::namesKey), stored); // not rewritten
}

TEST_F(FTPCameraBookTest, NicknamesAreTrimmedAndCut)
{
    QSignalSpy spy(&book(), &FTPCameraBook::changed);
    book().setName("sn:S1", QString(40, QLatin1Char('x')));
    EXPECT_EQ(book().names().value("sn:S1"), QString(30, QLatin1Char('x')));
    // White space alone trims to nothing, which removes the nickname. Both calls changed the
    // names, hence two signals.
    book().setName("sn:S1", "   \n");
    EXPECT_FALSE(book().names().contains("sn:S1"));
    EXPECT_EQ(spy.count(), 2);
    // Thirty characters as the eye counts them: a Thai letter with its vowel
    // and tone mark, or a flag, is one, never split in the middle.
    const QString thai = QStringLiteral("กี่"); // three code points, one character
    // Trimming comes before cutting, so the leading space uses up none of the thirty. The result
    // is 30 characters but 90 UTF-16 units, which a cut by string length would get wrong.
    book().setName("sn:S1", QStringLiteral(" ") + thai.repeated(40) + QStringLiteral("\n"));
    EXPECT_EQ(book().names().value("sn:S1"), thai.repeated(30));
    const QString flag = QStringLiteral("\U0001F1F9\U0001F1ED");
    // 29 letters plus one flag make thirty, and the second flag falls away whole. A flag is two
    // code points, or four UTF-16 units.
    book().setName("sn:S1", QStringLiteral("x").repeated(29) + flag + flag);
    EXPECT_EQ(book().names().value("sn:S1"), QStringLiteral("x").repeated(29) + flag);

    // rename follows the row's camera, also when its key changed after the
    // row was built, and never another camera that now holds its letter.
    session(kA, 1, at(30, 9));
    // The row is a copy made while the key was still the address; its id is out of date after the
    // next line, and rename() has to find the camera through the row's address.
    FTPCameraRow row = rows(at(30, 9, 5)).first();
    book().noteIdentity(kA, opt("X"), opt("S7")); // the key changed after the row was built
    book().rename(row, "Cam");
    EXPECT_EQ(book().names().value("sn:S7"), "Cam");
    // Neither this id nor this address is known to the book, so the name goes under the row's own
    // id with the day added. The row still carries the letter of S7, whose name must stay
    // untouched.
    row.id = "ip:10.0.0.1"; // a camera that left, its letter now another's
    row.ip = "10.0.0.1";
    book().rename(row, "Other");
    EXPECT_EQ(book().names().value("ip:10.0.0.1|2026-09-30"), "Other");
    EXPECT_EQ(book().names().value("sn:S7"), "Cam");
}

TEST_F(FTPCameraBookTest, RowsStatusOrderAndListing)
{
    const QString c = QStringLiteral("192.168.1.22");
    ledger.login(kA, at(30, 9));            // A: connected, no photo yet
    ledger.login(kB, at(30, 9, 1));         // B: a photo, gone quiet
    ledger.received(kB, 1024, 1, "b.jpg", at(30, 9, 2));
    ledger.logout(kB, at(30, 9, 3));
    ledger.login(c, at(30, 9, 4));          // C: a photo 119 s before now
    ledger.received(c, 1024, 1, "c.jpg", at(30, 9, 8));
    ledger.logout(c, at(30, 9, 9));
    ledger.drop(QStringLiteral("192.168.1.23"), at(30, 9, 5)); // D: never a photo, not connected
    sync(at(30, 9, 9));

    // The time is 9:09:59. D has neither a photo nor a session and gets no row. A is connected,
    // C's photo is under 120 seconds old, and B has been silent for 6 full minutes since 9:03.
    QList<FTPCameraRow> list = rows(at(30, 9, 8).addSecs(119)); // C's photo is 119 s old
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].letter, "A"); // sending (live)
    EXPECT_TRUE(list[0].live);
    EXPECT_EQ(list[0].receivedToday, 0);
    EXPECT_EQ(list[0].statusText(), QStringLiteral("ต่ออยู่"));
    EXPECT_EQ(list[1].letter, "C"); // sending (recent)
    EXPECT_TRUE(list[1].recent);
    EXPECT_EQ(list[1].quietMinutes, 0);
    EXPECT_EQ(list[1].statusText(), QStringLiteral("ส่งอยู่"));
    EXPECT_EQ(list[2].letter, "B"); // quiet, after the sending ones
    EXPECT_FALSE(list[2].sending);
    EXPECT_EQ(list[2].quietMinutes, 6); // since its logout at 9:03
    EXPECT_EQ(list[2].statusText(), QStringLiteral("เงียบ 6 นาที"));
    EXPECT_EQ(list[2].name, QStringLiteral("กล้อง B"));
    EXPECT_EQ(list[2].signal, CameraSignal::weak); // 1 KB/s

    // The limit is exclusive: at exactly 120 seconds C is no longer recent and joins the quiet
    // rows, behind B.
    list = rows(at(30, 9, 8).addSecs(120));
    EXPECT_FALSE(list[2].recent);
    EXPECT_EQ(list.last().letter, "C");
}

TEST_F(FTPCameraBookTest, OneSerialOnTwoAddressesIsOneRow)
{
    session(kA, 2, at(30, 9));
    session(kB, 3, at(30, 10));
    book().noteIdentity(kA, opt("X"), opt("S1"));
    book().noteIdentity(kB, opt("X"), opt("S1"));
    const QList<FTPCameraRow> list = rows(at(30, 11));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].receivedToday, 5);
    EXPECT_EQ(list[0].ip, kB); // seen last
    EXPECT_EQ(list[0].model, opt("X"));

    // row(for:) by serial, else by the address; label with the model.
    EXPECT_EQ(book().row(QStringLiteral("S1"), std::nullopt, list)->id, "sn:S1");
    // An unknown serial falls back to the address. The row shows kB, yet kA finds it too, because
    // the book knows that kA is S1 as well.
    EXPECT_EQ(book().row(QStringLiteral("S5"), kA, list)->id, "sn:S1");
    EXPECT_FALSE(book().row(std::nullopt, std::nullopt, list));
    EXPECT_EQ(book().label(kA, list), QStringLiteral("กล้อง A · X"));
}

TEST_F(FTPCameraBookTest, RowsOfAKeyWithoutALetterTakeTheLowestFreeIndex)
{
    session(kA, 1, at(30, 9));
    // Index 0 belongs to a key that has no statistics here. The static rows() takes everything as
    // arguments, so it can be given a camera without a letter; that one gets index 1 for its row.
    const QMap<QString, int> letters{{"ip:9.9.9.9", 0}};
    const QList<FTPCameraRow> list =
        FTPCameraBook::rows(ledger.cams, {}, letters, {}, "2026-09-30", at(30, 10));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].colorIndex, 1);
    EXPECT_EQ(list[0].letter, "B");
    // An address with no row in the list has no label. With a row but no model, the label is the
    // name alone, without the separator.
    EXPECT_EQ(book().label(kB, list), std::nullopt);
    const QList<FTPCameraRow> plain = FTPCameraBook::rows(ledger.cams, {}, {}, {}, "2026-09-30", at(30, 10));
    EXPECT_EQ(book().label(kA, plain), QStringLiteral("กล้อง A"));
}
