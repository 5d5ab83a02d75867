#include "ui/manual/ManualSteps.h"

#include "ui/kit/HLine.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"
#include "ui/manual/ManualRichLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// The step number on a disc of the primary text colour, 24 points across × the factor.
class ManualSteps::Badge : public QWidget {
public:
    explicit Badge(int number)
        : m_number(QString::number(number))
    {
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            const int side = static_cast<int>(std::lround(24 * s));
            setFixedSize(side, side);
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(look.text);
        p.drawEllipse(QRectF(rect()));
        p.setPen(look.page);
        p.setFont(KitFont::text(UIText::caption, m_scale, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, m_number);
    }

private:
    QString m_number;
    double m_scale = 1;
};

ManualSteps::ManualSteps(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < block.steps.size(); ++i) {
        const ManualStep& step = block.steps[i];
        if (i > 0) {
            auto* line = new HLine;
            m_lines.append(line);
            column->addWidget(line);
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(12);
        row->addWidget(new Badge(static_cast<int>(i) + 1), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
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
        m_rows.append(shown);
    }
}
