/*
 * Checks which event CurrentEvent::pick chooses from a list of events and a map from folder to its
 * newest upload stamp. Each case names the expected code, or none. The folder with the newest
 * stamp leads to its event, and the remaining cases settle ties, folders without an event and an
 * empty upload map.
 */
#include "events/CurrentEvent.h"

#include <gtest/gtest.h>

namespace {

// Folder and title are the same text here, so the cases can't show which of the two is matched
// against the uploads.
EventMeta event(const QString& code, const QString& folder, const QString& created, bool active = true)
{
    EventMeta m;
    m.code = code;
    m.folder = folder;
    m.title = folder;
    m.created = created;
    m.active = active;
    return m;
}

} // namespace

TEST(CurrentEvent, PicksTheEventOfTheNewestFedFolder)
{
    // The same word in two spellings: one character for the accented letter, or a plain e followed
    // by a combining accent. QString compares them as different, so a match needs both brought to
    // one form.
    const QString composed = QStringLiteral("Caf\u00E9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    // Being active matters between events of one folder, where it beats a later `created`. Without
    // uploads it does not: the newest event wins even when inactive.
    const struct {
        const char* name;
        QList<EventMeta> metas;
        QMap<QString, QString> uploads;
        std::optional<QString> code;
    } cases[] = {
        {"newest upload wins over a newer event",
         {event("aaaaaa", "A", "2026-07-08 12:00"), event("bbbbbb", "B", "2026-07-01 09:00")},
         {{"A", "2026/07/08 10:00:00"}, {"B", "2026/07/08 10:05:00"}},
         "bbbbbb"},
        {"newest folder without an event is passed over",
         {event("aaaaaa", "A", "2026-07-08 12:00"), event("bbbbbb", "B", "2026-07-09 09:00")},
         {{"Loose", "2026/07/08 11:00:00"}, {"A", "2026/07/08 10:00:00"}},
         "aaaaaa"},
        {"active beats a newer inactive event of the same folder",
         {event("aaaaaa", "A", "2026-07-01", true), event("bbbbbb", "A", "2026-07-09", false)},
         {{"A", "2026/07/08 10:00:00"}},
         "aaaaaa"},
        {"both inactive: the newer",
         {event("aaaaaa", "A", "2026-07-01", false), event("bbbbbb", "A", "2026-07-09", false)},
         {{"A", "2026/07/08 10:00:00"}},
         "bbbbbb"},
        {"equal created: the greater code",
         {event("bbbbbb", "A", "2026-07-01"), event("aaaaaa", "A", "2026-07-01")},
         {{"A", "2026/07/08 10:00:00"}},
         "bbbbbb"},
        {"equal stamps: folder order decides",
         {event("aaaaaa", "A", "2026-07-01"), event("bbbbbb", "B", "2026-07-09")},
         {{"A", "2026/07/08 10:00:00"}, {"B", "2026/07/08 10:00:00"}},
         "aaaaaa"},
        {"no uploads: the newest even when inactive",
         {event("aaaaaa", "A", "2026-07-01", true), event("bbbbbb", "B", "2026-07-09", false)},
         {},
         "bbbbbb"},
        {"decomposed folder matches composed upload",
         {event("aaaaaa", decomposed, "2026-07-01"), event("bbbbbb", "B", "2026-07-09")},
         {{composed, "2026/07/08 10:00:00"}},
         "aaaaaa"},
        {"no events", {}, {{"A", "2026/07/08 10:00:00"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<EventMeta> picked = CurrentEvent::pick(c.metas, c.uploads);
        // Only the code is compared; an empty pick becomes nullopt, which is what the case without
        // events expects.
        EXPECT_EQ(picked ? std::optional<QString>(picked->code) : std::nullopt, c.code) << c.name;
    }
}
