/*
 * StudioStanding keeps what is known of the studio, its key, the network and the storage, and
 * gives the combined answers usable, awaitingRecord and writeBlocked. A setter emits a signal only
 * on a real change; a new record is also saved to the settings, posted as a notification and, when
 * its status is new, logged. The fixture's settings outlive the standing, so a second make() plays
 * the part of a restart of the app.
 */
#include "web/StudioStanding.h"

#include "platform/SettingsStore.h"
#include "web/StudioNotifications.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Signal = void (StudioStanding::*)();

// The names are matched by content against Case::values. A signal listed here is also checked for
// silence in the cases that don't name it, so a new one should be added here to be covered.
const std::vector<std::pair<const char*, Signal>> kSignals = {
    {"studio", &StudioStanding::studioChanged},
    {"webGeneration", &StudioStanding::webGenerationChanged},
    {"codeOK", &StudioStanding::codeOKChanged},
    {"badKey", &StudioStanding::badKeyChanged},
    {"netIssue", &StudioStanding::netIssueChanged},
    {"otherInstance", &StudioStanding::otherInstanceChanged},
    {"storage", &StudioStanding::storageChanged},
};

// The id is the same on each call, so records that differ in name or status count as changes to
// one studio.
StudioInfo studio(const QString& name, StudioStatus status)
{
    StudioInfo info;
    info.id = QStringLiteral("s1");
    info.name = name;
    info.status = status;
    return info;
}

// Member order matters: standing comes last and is therefore destroyed first, while the settings,
// the notices and the log that its callback writes to still exist.
class StudioStandingTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    StudioNotifications notices;
    QStringList log;
    std::unique_ptr<StudioStanding> standing;

    void make()
    {
        // The new standing is built before the old one is destroyed, so it can start only from
        // what has already been written to the settings.
        standing = std::make_unique<StudioStanding>(settings, notices, [this](const QString& line) { log << line; });
    }
};

} // namespace

TEST_F(StudioStandingTest, EachValueAnnouncesOnlyItsOwnRealChanges)
{
    make();
    struct Case {
        // Must not be empty, since the first name also labels the failure trace.
        std::vector<std::string_view> values; // the signals the change may emit
        std::function<void(StudioStanding&)> change;
        std::function<bool(const StudioStanding&)> holds; // the getter shows the change
    };
    // The cases run in order on one standing. The storage case at the end reads
    // studio()->usageBytes and so needs the record set by the first case. Its 1073741824 bytes are
    // 1024 * 1024 * 1024, shown as "1.0 GB".
    const std::vector<Case> cases = {
        // A record carries the used bytes: the storage figure follows it.
        {{"studio", "storage"}, [](StudioStanding& s) { s.setStudio(studio(QStringLiteral("A"), StudioStatus::active)); },
         [](const StudioStanding& s) { return s.studio() && s.studio()->name == QStringLiteral("A"); }},
        {{"webGeneration"}, [](StudioStanding& s) { s.setWebGeneration(WebGeneration::new_); },
         [](const StudioStanding& s) { return s.webGeneration() == WebGeneration::new_; }},
        {{"codeOK"}, [](StudioStanding& s) { s.setCodeOK(true); }, [](const StudioStanding& s) { return s.codeOK(); }},
        {{"badKey"}, [](StudioStanding& s) { s.refuseKey(); }, [](const StudioStanding& s) { return s.badKey(); }},
        {{"netIssue"}, [](StudioStanding& s) { s.setNetIssue(UploaderState::captive); },
         [](const StudioStanding& s) { return s.netIssue() == UploaderState::captive; }},
        {{"otherInstance"}, [](StudioStanding& s) { s.setOtherInstance(true); },
         [](const StudioStanding& s) { return s.otherInstance(); }},
        // A storage read carries the used bytes of the record too.
        {{"storage", "studio"}, [](StudioStanding& s) { s.setStorage(1073741824, 25 * 1073741824LL); },
         [](const StudioStanding& s) {
             return s.storageText() == QStringLiteral("1.0 GB / 25 GB") && s.storageBytes() == 1073741824.0
                 && s.studio()->usageBytes == 1073741824;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.front());
        // Fresh spies for each case start counting from zero. They are held by pointer because a
        // QSignalSpy, being a QObject, cannot be copied or moved into the vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [name, signal] : kSignals)
            spies.push_back(std::make_unique<QSignalSpy>(standing.get(), signal));
        c.change(*standing);
        EXPECT_TRUE(c.holds(*standing));
        // With this second call an expected signal must still have a count of 1, and the others 0.
        c.change(*standing); // the same value again is no change
        for (size_t i = 0; i < kSignals.size(); ++i) {
            const bool expected = std::find(c.values.begin(), c.values.end(), kSignals[i].first) != c.values.end();
            EXPECT_EQ(spies[i]->count(), expected ? 1 : 0) << kSignals[i].first;
        }
    }

    // Going back is a change too.
    QSignalSpy badKeyChanges(standing.get(), &StudioStanding::badKeyChanged);
    // The key is still refused from the table above. Storing a hash and then clearing the refusal
    // announces one change between them, and clearing drops the hash together with the flag.
    standing->setBadKeyHash(42);
    standing->clearBadKey();
    EXPECT_FALSE(standing->badKey());
    EXPECT_FALSE(standing->badKeyHash());
    EXPECT_EQ(badKeyChanges.count(), 1);
}

TEST_F(StudioStandingTest, StorageFigureAndRecordShowTheLatestAnswer)
{
    constexpr qint64 MiB = 1048576;
    constexpr qint64 GiB = 1073741824;
    StudioInfo saved = studio(QStringLiteral("Lens"), StudioStatus::active);
    saved.usageBytes = 300 * MiB;
    saved.limits.maxBytes = 25 * GiB;
    // Saved before make(), because the standing takes up the stored record when it is constructed.
    saved.save(settings);
    make();
    EXPECT_EQ(standing->storageText(), QStringLiteral("300 MB / 25 GB")) << "the saved record is shown from the start";

    // A reading without a limit leaves the known 25 GB in place, while its used bytes overwrite
    // those of the record, even with 0.
    standing->setStorage(0, std::nullopt); // an older reading of the storage page arrives
    EXPECT_EQ(standing->storageText(), QStringLiteral("0 MB / 25 GB"));
    EXPECT_EQ(standing->studio()->usageBytes, 0);

    StudioInfo fresh = *standing->studio();
    // 1.5 MiB is 1572864 bytes. The text rounds it to whole megabytes, "2 MB", but storageBytes()
    // keeps the exact figure.
    fresh.usageBytes = MiB + MiB / 2; // then the record says 1.5 MB
    standing->setStudio(fresh);
    EXPECT_EQ(standing->storageText(), QStringLiteral("2 MB / 25 GB"));
    EXPECT_EQ(standing->storageBytes(), double(MiB + MiB / 2));

    // The last argument matters when there is no limit: true gives the line that says the space is
    // unlimited, false gives the used figure alone. One gigabyte is shown with a decimal, 12 GB
    // without.
    EXPECT_EQ(StudioStanding::storageLine(500 * MiB, 25 * GiB, false), QStringLiteral("500 MB / 25 GB"));
    EXPECT_EQ(StudioStanding::storageLine(12 * GiB, std::nullopt, true), QStringLiteral("ใช้ 12 GB · ไม่จำกัด"));
    EXPECT_EQ(StudioStanding::storageLine(GiB, std::nullopt, false), QStringLiteral("1.0 GB"));
}

TEST_F(StudioStandingTest, StudioRecordIsSavedAnnouncedAndItsNewStatusLogged)
{
    make();
    EXPECT_FALSE(standing->studio());
    EXPECT_FALSE(standing->codeOK());
    QSignalSpy posted(&notices, &StudioNotifications::posted);

    standing->setStudio(studio(QStringLiteral("Lens"), StudioStatus::active));
    // A new name alone is still saved and posted, which is why the three calls give three
    // notifications but two log lines.
    standing->setStudio(studio(QStringLiteral("Lens & Co"), StudioStatus::active)); // same status: not logged
    standing->setStudio(studio(QStringLiteral("Lens & Co"), StudioStatus::paused));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("สตูดิโอ: Lens · ") + StudioInfo::thai(StudioStatus::active));
    EXPECT_EQ(log[1], QStringLiteral("สตูดิโอ: Lens & Co · ") + StudioInfo::thai(StudioStatus::paused));
    EXPECT_EQ(posted.count(), 3);
    EXPECT_EQ(posted.last().at(0).toString(), StudioNotifications::vorbelStudioChanged);

    // A new standing starts from the saved record, the key counted as confirmed.
    make();
    ASSERT_TRUE(standing->studio());
    EXPECT_EQ(standing->studio()->status, StudioStatus::paused);
    // No setCodeOK() was called on this standing: the saved record alone makes the key count as
    // confirmed.
    EXPECT_TRUE(standing->codeOK());

    // Removing the record also deletes its settings entry, so the next standing starts with
    // neither a studio nor a confirmed key.
    standing->setStudio(std::nullopt);
    EXPECT_FALSE(settings.contains(QStringLiteral("studioInfo")));
    make();
    EXPECT_FALSE(standing->studio());
    EXPECT_FALSE(standing->codeOK());
}

TEST_F(StudioStandingTest, TheWebIsUsableOnlyWithAConfirmedKeyAndAnOpenStudio)
{
    make();
    // Each entry breaks one condition of the state that `open` sets up, so a failure points at
    // that condition alone.
    const std::vector<std::pair<const char*, std::function<void(StudioStanding&)>>> spoilers = {
        {"no code", [](StudioStanding& s) { s.setCodeOK(false); }},
        {"refused key", [](StudioStanding& s) { s.refuseKey(); }},
        {"second copy", [](StudioStanding& s) { s.setOtherInstance(true); }},
        {"old web", [](StudioStanding& s) { s.setWebGeneration(WebGeneration::old); }},
        {"no record", [](StudioStanding& s) { s.setStudio(std::nullopt); }},
        {"blocked", [](StudioStanding& s) { s.setStudio(studio(QStringLiteral("A"), StudioStatus::blocked)); }},
        {"suspended", [](StudioStanding& s) { s.setStudio(studio(QStringLiteral("A"), StudioStatus::suspended)); }},
        {"removed", [](StudioStanding& s) { s.setStudio(studio(QStringLiteral("A"), StudioStatus::removed)); }},
    };
    // Must restore every value a spoiler touches, since all of them run on the same standing. The
    // studio is opened as paused to show that a paused studio still counts as usable.
    const auto open = [](StudioStanding& s) {
        s.setCodeOK(true);
        s.clearBadKey();
        s.setOtherInstance(false);
        s.setWebGeneration(WebGeneration::new_);
        s.setStudio(studio(QStringLiteral("A"), StudioStatus::paused));
    };
    open(*standing);
    EXPECT_TRUE(standing->usable());
    for (const auto& [name, spoil] : spoilers) {
        SCOPED_TRACE(name);
        open(*standing);
        spoil(*standing);
        EXPECT_FALSE(standing->usable());
    }

    // A confirmed key whose record has not arrived yet still reads the events.
    open(*standing);
    // Without a record usable() is false, as the "no record" spoiler shows, yet awaitingRecord()
    // is true. The old web ends that too, even with the key confirmed.
    standing->setStudio(std::nullopt);
    EXPECT_TRUE(standing->awaitingRecord());
    standing->setWebGeneration(WebGeneration::old);
    EXPECT_FALSE(standing->awaitingRecord());
}

TEST_F(StudioStandingTest, WritesAreBlockedByTheRecordOrTheUploadersState)
{
    make();
    // With no record at all, an idle uploader is not blocked from writing.
    EXPECT_FALSE(standing->writeBlocked(UploaderState::idle));
    for (const UploaderState s : {UploaderState::deviceLimit, UploaderState::deviceRevoked, UploaderState::termsRequired})
        EXPECT_TRUE(standing->writeBlocked(s));

    // An active studio is not enough: a record that demands agreement to its terms blocks writes
    // even while the uploader itself is idle.
    StudioInfo terms = studio(QStringLiteral("A"), StudioStatus::active);
    terms.pdpaRequired = true;
    terms.termsVersion = QStringLiteral("2026-01");
    standing->setStudio(terms);
    EXPECT_TRUE(standing->writeBlocked(UploaderState::idle));
}
