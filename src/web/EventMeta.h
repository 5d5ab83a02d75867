#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One event of the studio's web gallery as the web describes it. The event
// list, the uploader and the overview share it; the studio web API client
// builds it from reply objects.
struct EventMeta {
    QString code;    // 6 to 12 characters a-z and 0-9; the record's identity
    QString folder;  // the job folder on this machine that feeds the event
    QString title;
    QString date;    // as the web sends it
    QString created; // as the web sends it
    bool active = true;
    bool hasCover = false;
    QString coverVer = QStringLiteral("0");
    int hidden = 0; // entries in the event's hidden list
    double coverX = 50;
    double coverY = 50;
    double coverZoom = 1;
    QString coverRatio = QStringLiteral("landscape");
    std::optional<QString> deleteAt; // "yyyy-MM-dd"
    std::optional<QString> studio;

    // Reads one event object of the web; nothing without a valid "code" or a
    // non-empty "folder". Every other member falls back to its default.
    static std::optional<EventMeta> fromJson(const QJsonObject& o);

    // A deletion day as the web writes it: exactly "yyyy-MM-dd" and a real calendar day.
    static bool validDeleteDay(const QString& text);

    // Width over height of a cover shape: "portrait" 0.8, "square" 1, else 1.6.
    static double aspect(const QString& ratio);
    double coverAspect() const { return aspect(coverRatio); }

    // All fields equal; texts by Unicode canonical equivalence.
    bool operator==(const EventMeta& other) const;
};
