#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One line of an in-app log read back: "HH:mm:ss", two blanks, then a text
// that starts with a mark glyph telling what kind of event it was.
struct LogLine {
    enum class Tone { orange, green, secondary, accent };

    struct Mark {
        QString mark;
        QString symbol;
        Tone tone;
    };

    QString time;
    QString symbol;
    Tone tone = Tone::secondary;
    QString text;

    bool operator==(const LogLine&) const = default;

    // The eight marks in the order they are tried.
    static const QList<Mark>& marks();
    // Splits off the time (first 8 characters), drops emoji selectors and
    // finds the mark; a line with no known mark keeps its glyph in the text
    // and gets a plain circle.
    static LogLine parse(const QString& line);
};
