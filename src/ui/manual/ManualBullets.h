#pragma once

#include "ui/manual/ManualBlockView.h"

class ManualRichLabel;

// A bulleted list: a grey bullet and the wrapped text per line.
class ManualBullets : public ManualBlockView {
    Q_OBJECT
public:
    explicit ManualBullets(const ManualBlock& block, QWidget* parent = nullptr);
    const QList<ManualRichLabel*>& labels() const { return m_labels; }

private:
    QList<ManualRichLabel*> m_labels;
};
