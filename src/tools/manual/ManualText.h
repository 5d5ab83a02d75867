#pragma once

#include <QList>
#include <QString>

// A piece of a manual string shown in one weight.
struct ManualRun {
    QString text;
    bool bold = false;
    bool operator==(const ManualRun&) const = default;
};

// The display form of a manual string: word joiners keep three loan words
// whole at line ends, and the text between pairs of "**" is bold (an unpaired
// "**" makes the rest bold). Empty runs are left out.
QList<ManualRun> manualText(const QString& s);
