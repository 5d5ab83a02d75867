#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The values the built-in manual is made of: topics, their blocks, the steps,
// colour legends and questions inside the blocks. Strings of paragraphs,
// tips, bullets, steps and answers may hold bold runs between pairs of "**"
// (see ManualText.h); headings, legend lines, questions and link labels are
// plain text.

// One line of a numbered list; `detail` is empty when the step has no second line.
struct ManualStep {
    QString title;
    QString detail;
    bool operator==(const ManualStep&) const = default;
};

// The colour of a legend line, by meaning; the page picks the shade.
enum class ManualColor { green, yellow, orange, red };

// One line of a colour legend.
struct ManualState {
    ManualColor color = ManualColor::green;
    QString name;
    QString meaning;
    bool operator==(const ManualState&) const = default;
};

// A question that opens to its numbered answer paragraphs. The id is unique
// over every question of the manual.
struct ManualFAQ {
    QString id;
    QString q;
    QStringList a;
    bool operator==(const ManualFAQ&) const = default;
};

// One block of a topic. `kind` says which of the fields it uses:
//   text, tip, subtitle: text
//   steps: steps; bullets: bullets; states: states; faq: faq
//   guide: target = the web guide's anchor, text = the label
//   webPage: target = the site path, text = the label
//   ftpLive: nothing (the live FTP values of this computer)
struct ManualBlock {
    enum class Kind { text, steps, bullets, tip, states, faq, subtitle, guide, webPage, ftpLive };

    Kind kind = Kind::text;
    QString text;
    QString target;
    QList<ManualStep> steps;
    QStringList bullets;
    QList<ManualState> states;
    QList<ManualFAQ> faq;

    bool operator==(const ManualBlock&) const = default;

    // Tells the blocks of one topic apart (stable across redraws).
    QString id() const;

    static ManualBlock paragraph(const QString& text) { return {Kind::text, text, {}, {}, {}, {}, {}}; }
    static ManualBlock tip(const QString& text) { return {Kind::tip, text, {}, {}, {}, {}, {}}; }
    static ManualBlock subtitle(const QString& text) { return {Kind::subtitle, text, {}, {}, {}, {}, {}}; }
    static ManualBlock guide(const QString& anchor, const QString& label) { return {Kind::guide, label, anchor, {}, {}, {}, {}}; }
    static ManualBlock webPage(const QString& path, const QString& label) { return {Kind::webPage, label, path, {}, {}, {}, {}}; }
};
