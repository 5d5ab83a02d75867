/*
 * Builds a numbered list once from the block's steps: a badge on the left, a title and an optional
 * detail on the right. Pointers to the labels and separators are recorded on the way so that
 * callers can reach them, while the widgets themselves belong to the Qt parent tree.
 */
#include "ui/manual/ManualSteps.h"

#include "ui/kit/HLine.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StepBadge.h"
#include "ui/kit/UIScale.h"
#include "ui/manual/ManualRichLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

ManualSteps::ManualSteps(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < block.steps.size(); ++i) {
        const ManualStep& step = block.steps[i];
        // The line goes before each step but the first, so four steps get three lines and none
        // hangs at the end.
        if (i > 0) {
            auto* line = new HLine;
            m_lines.append(line);
            column->addWidget(line);
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(12);
        // The number in the page's colour on a disc of the primary text colour.
        row->addWidget(new StepBadge(static_cast<int>(i) + 1, 24,
                                     [](const QWidget* on) {
                                         // The palette is looked up from the widget passed in when
                                         // the function runs, not captured here, so the badge is
                                         // not tied to the colours in force at construction.
                                         const Palette look = Palette::of(on);
                                         return StepBadge::Look{look.text, look.page, QString(),
                                                                KitFont::base(UIText::caption)};
                                     }),
                       0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        // Starts with a null detail, which stays null for a step without one; users of rows() must
        // check it.
        Row shown{new ManualRichLabel(UIText::body, step.title), nullptr};
        shown.title->weight(QFont::Medium);
        texts->addWidget(shown.title);
        if (!step.detail.isEmpty()) {
            shown.detail = new ManualRichLabel(UIText::callout, step.detail);
            shown.detail->secondary();
            texts->addWidget(shown.detail);
        }
        row->addLayout(texts, 1);
        column->addLayout(row);
        // One entry per step in block order, so rows()[i] matches block.steps[i] and carries the
        // number i + 1.
        m_rows.append(shown);
    }
}
