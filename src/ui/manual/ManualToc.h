#pragma once

#include "ui/manual/ManualPageActions.h"
#include "ui/manual/ManualPageSnapshot.h"

#include <QWidget>

class LinkButton;
class ManualTocRow;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TextLabel;

// The manual's table of contents: the search field and, under it, the
// topics the search finds, by group; a note when it finds none. Rows are
// made once for the topic table and only shown, hidden or highlighted after.
class ManualToc : public QWidget {
    Q_OBJECT
public:
    explicit ManualToc(const ManualPageActions& actions, QWidget* parent = nullptr);

    void show(const ManualPageSnapshot& snapshot);

    QLineEdit* searchField() const { return m_field; }
    LinkButton* clearButton() const { return m_clear; }
    const QList<ManualTocRow*>& rows() const { return m_rows; }
    ManualTocRow* row(const QString& id) const;
    // The group titles shown now.
    QStringList shownGroups() const;
    TextLabel* noResults() const { return m_none; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build(const ManualPageSnapshot& snapshot);

    ManualPageActions m_actions;
    QLineEdit* m_field;
    LinkButton* m_clear;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    TextLabel* m_none;
    QList<ManualTocRow*> m_rows;
    QList<std::pair<QString, TextLabel*>> m_groups; // group title → its heading
    QList<ManualTopic> m_builtFor;
};
