/*
 * Builds the form for naming one camera and reports the outcome through two callbacks, onSave and
 * onCancel, without touching the camera row itself. The widgets are made once in the constructor;
 * show() then fills them from a row and may run again while the user types. Return and the save
 * button pass on the field's text, the reset button an empty string. The callbacks are looked up
 * when a signal fires, so the owner can set them after construction.
 */
#include "ui/ftppage/FTPNicknameEditor.h"

#include "ui/kit/CamTile.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

FTPNicknameEditor::FTPNicknameEditor(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_tile = new CamTile({}, 0, 28);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = new TextLabel(15, QFont::DemiBold);
    m_sub = (new TextLabel(13, QFont::Normal))->secondary()->elide(Qt::ElideRight);
    texts->addWidget(m_title);
    texts->addWidget(m_sub);
    head->addWidget(m_tile);
    head->addLayout(texts, 1);
    column->addLayout(head);

    m_field = new QLineEdit;
    m_field->setPlaceholderText(QStringLiteral("เช่น กล้องหลัก / กล้องผู้ช่วย"));
    connect(m_field, &QLineEdit::returnPressed, this, [this] { onSave(m_field->text()); });
    column->addWidget(m_field);
    m_note = (new TextLabel(13, QFont::Normal))->secondary()->wrap();
    column->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_reset = new OvButton(QString(), QString(), false, true);
    connect(m_reset, &QAbstractButton::clicked, this, [this] { onSave(QString()); });
    m_cancel = new OvButton(QString(), QStringLiteral("ยกเลิก"), false, true);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { onCancel(); });
    m_save = new OvButton(QString(), QStringLiteral("บันทึก"), true, true);
    connect(m_save, &QAbstractButton::clicked, this, [this] { onSave(m_field->text()); });
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    UIScale::shared().watch(this, [this, column](double s) {
        column->setSpacing(int(10 * s));
        column->setContentsMargins(int(16 * s), int(16 * s), int(16 * s), int(16 * s));
        m_field->setFont(KitFont::sized(15, s));
        // Only the width is fixed; the height stays free for the note, which wraps.
        setFixedWidth(int(340 * s));
    });
}

// A refresh during typing needs `reload` false, since setText() would replace the unsaved text.
// This overload hides QWidget::show(), so calling it does not make the form visible.
void FTPNicknameEditor::show(const FTPCameraRow& row, bool reload)
{
    m_tile->set(row.letter, row.colorIndex);
    m_title->setTextIfChanged(QStringLiteral("ตั้งชื่อกล้อง ") + row.letter);
    QStringList sub;
    if (row.model)
        sub.append(*row.model);
    if (!row.ip.isEmpty())
        sub.append(row.ip);
    m_sub->setTextIfChanged(sub.join(QStringLiteral(" · ")));
    // With neither a model nor an address the line is hidden, so it takes no room under the title.
    m_sub->setVisible(!sub.isEmpty());
    m_note->setTextIfChanged(FTPPageTexts::nicknameNote(row));
    m_reset->setLabel(QStringLiteral("ใช้ชื่อเดิม (") + FTPCameraRow::defaultName(row.letter) + QLatin1Char(')'));
    m_reset->setVisible(row.customName);
    if (reload)
        m_field->setText(row.customName ? row.name : QString());
}

QString FTPNicknameEditor::note() const
{
    return m_note->text();
}

// QLineEdit leaves Escape unhandled, so a press in the field arrives here as well. The early
// return keeps it from going on to the parent widget.
void FTPNicknameEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}
