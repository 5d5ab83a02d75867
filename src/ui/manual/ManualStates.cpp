/*
 * Builds a colour legend once from the block's states, one row each, with a dot beside a name and
 * its meaning. The rows are not kept in members, as nothing here changes them later. The dot is a
 * small widget of its own that sizes itself by the interface scale.
 */
#include "ui/manual/ManualStates.h"

#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// A filled circle 12 points across × the factor, 4 points below the row's top.
class ManualStates::Dot : public QWidget {
public:
    // At a factor of 1.25 the side is 15 and the widget 15 by 19: the 4 on top is not scaled.
    explicit Dot(QColor color)
        : m_color(color)
    {
        UIScale::shared().watch(this, [this](double s) {
            const int side = static_cast<int>(std::lround(12 * s));
            setFixedSize(side, side + 4);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // The width serves for both sides, which keeps the circle round; starting at 4, it ends
        // exactly at the widget's bottom edge.
        p.drawEllipse(QRectF(0, 4, width(), width()));
    }

private:
    QColor m_color;
};

QColor ManualStates::color(ManualColor color)
{
    switch (color) {
    case ManualColor::green: return Palette::green();
    case ManualColor::yellow: return Palette::yellow();
    case ManualColor::orange: return Palette::orange();
    case ManualColor::red: return Palette::red();
    }
    // Reached only by a value outside the cases above. With no default label there, a compiler can
    // warn when a new colour is not handled.
    return Palette::gray();
}

ManualStates::ManualStates(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const ManualState& state : block.states) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Held at the top, so the dot stays by the name when the meaning wraps over several lines.
        row->addWidget(new Dot(color(state.color)), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget((new TextLabel(UIText::body, state.name))->weight(QFont::Medium)->wrap());
        texts->addWidget((new TextLabel(UIText::callout, state.meaning))->secondary()->wrap());
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
}
