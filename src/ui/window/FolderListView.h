#pragma once

#include "ui/window/SyncPageSnapshot.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;
class TextLabel;

// The watched folders with their open and remove buttons, the add button,
// and the retired folders that cannot be found now.
class FolderListView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString&)> open;
        std::function<void(const QString&)> remove;
        std::function<void()> pick;
        std::function<void(const QString&)> forget;
    };

    explicit FolderListView(QWidget* parent = nullptr);
    void setActions(Actions actions);
    // `note` stands under the list.
    void show(const QList<FolderRow>& folders, const QList<FolderRow>& retired, const QString& note);

private:
    class Row;

    QList<Row*> m_rows;
    QList<Row*> m_retiredRows;
    QVBoxLayout* m_rowsBox;
    QVBoxLayout* m_retiredBox;
    QWidget* m_retiredBlock;
    TextLabel* m_note;
    Actions m_actions;
};
