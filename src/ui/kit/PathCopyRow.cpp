/*
 * Shows a path in a rounded field beside a button that copies it. set() keeps the full path in
 * m_path and may give the field a shorter text, so copy() reads m_path and not the label.
 */
#include "ui/kit/PathCopyRow.h"

#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The field's rounded well behind the path text.
class PathField : public TextLabel {
public:
    PathField()
        : TextLabel(13, QFont::Normal)
    {
        design(KitFont::Design::mono);
        elide(Qt::ElideMiddle);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        UIScale::shared().watch(this, [this](double s) {
            const int pad = static_cast<int>(10 * s);
            setContentsMargins(pad, 0, pad, 0);
            setMinimumHeight(static_cast<int>(28 * s));
            m_radius = 7 * s;
        });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class opens its own, since a
            // widget takes one active painter at a time. The well goes first so that the text lies
            // on top of it.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::of(this).well);
            p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        }
        TextLabel::paintEvent(event);
    }

private:
    double m_radius = 7;
};

} // namespace

PathCopyRow::PathCopyRow(QWidget* parent)
    : QWidget(parent)
    , m_field(new PathField)
    , m_copy(new OvButton(QStringLiteral("doc.on.doc"), QStringLiteral("ก๊อป"), false, true))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    UIScale::shared().watch(this, [row](double s) { row->setSpacing(static_cast<int>(8 * s)); });
    row->addWidget(m_field, 1);
    row->addWidget(m_copy);
    connect(m_copy, &QAbstractButton::clicked, this, &PathCopyRow::copy);
}

void PathCopyRow::set(const QString& path, const std::optional<QString>& shown)
{
    m_path = path;
    // Only a missing `shown` falls back to the path; a present but empty string leaves the field
    // empty.
    m_field->setTextIfChanged(shown.value_or(path));
    m_field->setToolTip(path);
    m_copy->setToolTip(QStringLiteral("ก๊อปที่อยู่เต็ม: ") + path);
}

void PathCopyRow::copy() const
{
    QGuiApplication::clipboard()->setText(m_path);
}
