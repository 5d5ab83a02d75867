#include "ui/ftppage/FTPValueTile.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/ftppage/FTPCopyButton.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The step number on a faint accent circle.
class NumberBadge : public QWidget {
public:
    explicit NumberBadge(int n)
        : m_text(QString::number(n))
    {
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            setFixedSize(int(22 * s), int(22 * s));
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::alpha(Palette::of(this).accent, 0.2));
        p.drawEllipse(QRectF(rect()));
        p.setPen(FTPPalette::of(this).link);
        p.setFont(KitFont::sized(13, m_scale, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    double m_scale = 1;
};

} // namespace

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
    m_en = new TextLabel(13, QFont::Normal, en);
    m_en->secondary();
    m_eye = new FTPIconButton(QStringLiteral("eye"), QStringLiteral("ดูรหัส"));
    connect(m_eye, &QAbstractButton::clicked, this, [this] { onEye(); });
    m_copy = new FTPCopyButton;
    head->addWidget(new NumberBadge(n));
    head->addWidget(m_label);
    head->addWidget(m_en);
    head->addStretch(1);
    head->addWidget(m_eye);
    head->addWidget(m_copy);
    column->addLayout(head);
    m_value = (new TextLabel(30, QFont::DemiBold))->elide(Qt::ElideRight)->selectable();
    m_hint = (new TextLabel(14, QFont::Normal))->secondary()->maxLines(2);
    m_hint->wrap();
    column->addWidget(m_value);
    column->addWidget(m_hint);
    column->addStretch(1);
    UIScale::shared().watch(this, [column](double s) {
        column->setContentsMargins(int(18 * s), int(16 * s), int(16 * s), int(16 * s));
    });
}

void FTPValueTile::set(const QString& value, bool mono, bool secret, const QString& hint,
                       const std::optional<QString>& copy, std::optional<bool> eye)
{
    m_value->setTextIfChanged(value);
    m_value->design(mono ? KitFont::Design::mono : KitFont::Design::plain);
    QFont f = m_value->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, secret ? 3 : 0);
    m_value->setFont(f);
    m_hint->setTextIfChanged(hint);
    m_copy->setVisible(copy.has_value());
    if (copy)
        m_copy->setText(*copy);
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

QString FTPValueTile::hint() const
{
    return m_hint->text();
}

void FTPValueTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The English name goes first when the head row is short of room.
    const int buttons = (m_eye->isVisibleTo(this) ? m_eye->sizeHint().width() + 8 : 0)
        + (m_copy->isVisibleTo(this) ? m_copy->sizeHint().width() + 8 : 0);
    const int need = 22 + 8 + m_label->sizeHint().width() + 8 + m_en->sizeHint().width() + buttons + 40;
    m_en->setVisible(width() >= need);
}
