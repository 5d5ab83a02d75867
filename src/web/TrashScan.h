#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The deleted-folder list ".state/trash.tsv" in the uploader's state folder:
// one line per job deleted on the web, "<time>\t<hidden 1|0>\t<folder name>".
// The uploader writes it; this tolerant reader skips the lines it cannot use.
namespace TrashScan {

// One accepted line.
struct Marker {
    QString name; // the folder name, trailing "/" removed
    QDateTime at;
    bool hidden = false;

    bool operator==(const Marker&) const = default;
};

// An ISO 8601 internet date-time ("2026-07-08T09:30:00Z", "...00.250+07:00"),
// blanks around it ignored; nothing for any other text.
std::optional<QDateTime> isoDate(const QString& text);

// A time field: isoDate, else the older "yyyy-MM-dd HH:mm:ss" local form
// (only its first 19 characters are read).
std::optional<QDateTime> date(const QString& text);

// The markers of the list's text, one per folder name in composed Unicode
// form; of two lines for one name the strictly later time wins.
QList<Marker> parse(const QString& text);

} // namespace TrashScan
