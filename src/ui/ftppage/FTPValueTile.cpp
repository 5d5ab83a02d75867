/*
 * Builds a numbered tile for one value, with its names and buttons in a head row and the hint
 * below. The owner pushes the whole state through set(), and a click on the eye goes back to it
 * through onEye; the tile does not reveal or hide the value by itself. The raw hint and its
 * monospace pieces are kept because the marked-up text has to be built again whenever the scale
 * changes.
 */
#include "ui/ftppage/FTPValueTile.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/ftppage/FTPCopyButton.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StepBadge.h"
#include "ui/kit/TextFormats.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>


FTPValueTile::FTPValueTile(int n, const QString& label, const QString& en, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new FTPBox(14, [](const QWidget* on) { return FTPPalette::of(on).tile; },
                           [](const QWidget* on) { return Palette::of(on).hair2; });
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    m_label = new TextLabel(15, QFont::DemiBold, label);
    m_en = (new TextLabel(13, QFont::Normal, en))->tertiary();
    m_eye = new FTPIconButton(QStringLiteral("eye"), QStringLiteral("ดูรหัส"));
    // onEye is looked up at each click, so it may be assigned after construction. It must stay
    // callable: calling an empty std::function throws.
    connect(m_eye, &QAbstractButton::clicked, this, [this] { onEye(); });
    m_copy = new FTPCopyButton;
    // The step number on a faint accent circle.
    head->addWidget(new StepBadge(n, 22, [](const QWidget* on) {
        return StepBadge::Look{Palette::alpha(Palette::of(on).accent, 0.2), FTPPalette::of(on).link};
    }));
    head->addWidget(m_label);
    head->addWidget(m_en);
    head->addStretch(1);
    head->addWidget(m_eye);
    head->addWidget(m_copy);
    column->addLayout(head);
    // The value shrinks to 55 % before it would be cut, and is never cut.
    m_value = (new TextLabel(30, QFont::DemiBold))->shrink(0.55)->typed()->selectable();
    m_hint = (new TextLabel(14, QFont::Normal))->secondary()->wrap();
    m_hint->setTextFormat(Qt::RichText);
    column->addWidget(m_value);
    column->addWidget(m_hint);
    column->addStretch(1);
    UIScale::shared().watch(this, [this, column](double s) {
        m_scale = s;
        column->setContentsMargins(int(18 * s), int(16 * s), int(16 * s), int(16 * s));
        showHint();
    });
}

// Replaces all that the tile shows, so arguments left at their defaults hide the eye and clear the
// monospace pieces. A secret is set smaller, 26 instead of 30, with wider tracking.
void FTPValueTile::set(const QString& value, bool mono, bool secret, const QString& hint,
                       const std::optional<QString>& copy, std::optional<bool> eye, const QStringList& monoPieces)
{
    m_value->setTextIfChanged(value);
    m_value->design(mono ? KitFont::Design::mono : KitFont::Design::plain);
    m_value->setPoints(secret ? 26 : 30);
    m_value->tracking(secret ? 3 : 0);
    m_hintText = hint;
    m_hintMono = monoPieces;
    showHint();
    m_copy->setVisible(copy.has_value());
    if (copy)
        m_copy->setText(*copy);
    // No value hides the eye; true means the clear text shows, so the symbol and tooltip offer to
    // hide it, and false offers to show it.
    m_eye->setVisible(eye.has_value());
    if (eye) {
        m_eye->setSymbol(*eye ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
        m_eye->setToolTip(*eye ? QStringLiteral("ซ่อนรหัส") : QStringLiteral("ดูรหัส"));
    }
}

QString FTPValueTile::value() const
{
    return m_value->text();
}

// Gives the hint as passed to set(), not the marked-up text held by the label.
QString FTPValueTile::hint() const
{
    return m_hintText;
}

// Needs the stored hint, pieces and scale to be up to date, so callers set those first.
void FTPValueTile::showHint()
{
    // The hint in its own words, the pieces to copy in monospace at 13.
    m_hint->setTextIfChanged(TextFormats::withPiecesIn(
        m_hintText, m_hintMono, KitFont::sized(13, m_scale, QFont::Normal, KitFont::Design::mono)));
}

TextLabel* FTPValueTile::valueLabel() const
{
    return m_value;
}

void FTPValueTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The English name goes first when the head row is short of room.
    const int buttons = (m_eye->isVisibleTo(this) ? m_eye->sizeHint().width() + 8 : 0)
        + (m_copy->isVisibleTo(this) ? m_copy->sizeHint().width() + 8 : 0);
    // The width is summed from size hints, and the English name counts even while hidden, so it
    // can return when the tile widens. With names of 100 and 60 and two buttons of 30, it needs 22
    // + 8 + 100 + 8 + 60 + 76 + 40 = 314.
    const int need = 22 + 8 + m_label->sizeHint().width() + 8 + m_en->sizeHint().width() + buttons + 40;
    m_en->setVisible(width() >= need);
}
