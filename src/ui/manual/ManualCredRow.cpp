/*
 * Lays out a name, a value and a copy button in one row. The constructor leaves the value empty
 * and the button hidden until set provides them.
 */
#include "ui/manual/ManualCredRow.h"

#include "ui/kit/KitFont.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>

#include <cmath>

ManualCredRow::ManualCredRow(const QString& label, std::function<void(const QString&)> copy, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_value((new TextLabel(UIText::body))->design(KitFont::Design::mono)->selectable()->shrink(0.55)->typed())
    , m_copy(LinkButton::icon(QStringLiteral("doc.on.doc"), 14))
{
    auto* name = (new TextLabel(UIText::caption, label))->secondary();
    // The name column follows the interface scale: at 1.25 it is 80 pixels wide, so values in
    // several rows line up.
    UIScale::shared().watch(name, [name](double s) { name->setFixedWidth(static_cast<int>(std::lround(64 * s))); });
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_row->addWidget(name, 0, Qt::AlignVCenter);
    m_row->addWidget(m_value, 1, Qt::AlignVCenter);
    m_row->addWidget(m_copy, 0, Qt::AlignVCenter);
    m_copy->setToolTip(QStringLiteral("ก๊อป"));
    m_copy->hide();
    connect(m_copy, &QAbstractButton::clicked, this, [this, copy = std::move(copy)] {
        // Reads the stored value at click time, so the latest set counts; it may differ from the
        // text shown.
        if (m_copyValue && copy)
            copy(*m_copyValue);
    });
}

void ManualCredRow::set(const QString& value, const std::optional<QString>& copyValue)
{
    m_value->setTextIfChanged(value);
    m_copyValue = copyValue;
    m_copy->setVisible(copyValue.has_value());
}

void ManualCredRow::addTrailing(QWidget* widget)
{
    // The copy button must stay the last item. With three items the index is 2, just before it,
    // and further widgets follow in call order.
    m_row->insertWidget(m_row->count() - 1, widget, 0, Qt::AlignVCenter);
}
