#pragma once

#include "ui/manual/ManualBlockView.h"

class HLine;
class ManualRichLabel;

// A numbered list of steps: a round number badge, the step's title and,
// when it has one, its second line; a hairline between steps.
class ManualSteps : public ManualBlockView {
    Q_OBJECT
public:
    explicit ManualSteps(const ManualBlock& block, QWidget* parent = nullptr);

    struct Row {
        ManualRichLabel* title;
        ManualRichLabel* detail; // null without a second line
    };
    const QList<Row>& rows() const { return m_rows; }
    const QList<HLine*>& lines() const { return m_lines; }

private:
    QList<Row> m_rows;
    QList<HLine*> m_lines;
};
