#pragma once

#include <QDateTime>

#include <optional>

// When the studio record is read again: the facts the decision rests on and
// the decision. The first rule that applies wins: a running back-off of at
// most 660 s holds reads back; a refused key still stored is read again
// every 900 s (a new key at once); a wanted read comes 15 s after the last;
// otherwise the interval follows the situation and whether the studio is idle.
struct StudioReadDue {
    std::optional<QDateTime> lastMeAt;
    std::optional<QDateTime> backoffUntil;
    bool wanted = false;
    bool badKey = false;
    bool sameBadKey = false; // with badKey: the refused key is still the stored one
    bool oldWeb = false;     // the web site lacks what this application uses
    bool steady = false;     // record present, studio active, app version fine, writes not blocked
    bool idle = false;

    bool due(const QDateTime& now) const;
    // Seconds between reads when nothing special applies.
    double interval() const;
};
