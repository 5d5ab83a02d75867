#pragma once

#include "ui/ftppage/FTPIconButton.h"

// An icon button that copies a text: "doc.on.doc" in the secondary colour,
// a green check mark while that text is the one last copied.
class FTPCopyButton : public FTPIconButton {
    Q_OBJECT
public:
    explicit FTPCopyButton(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& copyText() const { return m_text; }

private:
    void refresh();

    QString m_text;
};
