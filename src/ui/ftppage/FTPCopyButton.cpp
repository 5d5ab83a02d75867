/*
 * Copies its text through the shared CopyFlash and marks itself while that text is the last one
 * copied. Comparison is by text, so two buttons holding equal texts are marked together.
 */
#include "ui/ftppage/FTPCopyButton.h"

#include "ui/ftppage/CopyFlash.h"
#include "ui/kit/Palette.h"

FTPCopyButton::FTPCopyButton(QWidget* parent)
    : FTPIconButton(QStringLiteral("doc.on.doc"), QStringLiteral("ก๊อป"), parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] { CopyFlash::shared().copy(m_text); });
    connect(&CopyFlash::shared(), &CopyFlash::changed, this, &FTPCopyButton::refresh);
}

void FTPCopyButton::setText(const QString& text)
{
    m_text = text;
    refresh();
}

void FTPCopyButton::refresh()
{
    if (CopyFlash::shared().last() == m_text)
        setSymbol(QStringLiteral("checkmark"), Palette::green());
    else
        setSymbol(QStringLiteral("doc.on.doc"));
}
