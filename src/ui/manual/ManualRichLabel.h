#pragma once

#include "ui/kit/TextLabel.h"

// A wrapping manual text: bold runs between "**" pairs drawn bold, and the
// loan words kept whole at line ends (see ManualText.h).
class ManualRichLabel : public TextLabel {
    Q_OBJECT
public:
    ManualRichLabel(UIText style, const QString& text, QWidget* parent = nullptr);

    // The stored string this label shows.
    const QString& source() const { return m_source; }
    // The label's rich text for a stored string.
    static QString html(const QString& text);

private:
    QString m_source;
};
