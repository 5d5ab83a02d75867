#pragma once

#include "ui/manual/ManualBlockView.h"
#include "ui/manual/ManualPageActions.h"

class IconLabel;
class ManualPressable;

// Questions that open to their numbered answers. One question of the whole
// manual is open at a time: the one the navigation state names.
class ManualFAQList : public ManualBlockView {
    Q_OBJECT
public:
    ManualFAQList(const ManualBlock& block, const ManualPageActions& actions, QWidget* parent = nullptr);
    void refresh(const ManualPageSnapshot& snapshot) override;

    struct Row {
        QString id;
        ManualPressable* question;
        IconLabel* chevron;
        QWidget* answers;
    };
    const QList<Row>& rows() const { return m_rows; }
    // The row of a question, or null.
    const Row* row(const QString& id) const;

private:
    QList<Row> m_rows;
    std::optional<QString> m_open;
};
