#pragma once

#include "cameras/FTPCameraRow.h"
#include "cameras/FTPPageActions.h"

#include <QWidget>

#include <functional>

class FTPLink;
class QAbstractButton;
class FTPNicknameEditor;
class PopPanel;
class QVBoxLayout;
class TextLabel;

// Today's cameras as a small table: letter, name (with a pencil that opens
// the nickname editor), address and state, photos today, seconds per photo
// and drops. Four rows show until the list is unfolded.
class FTPCameraList : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxRows = 4;

    explicit FTPCameraList(const FTPPageActions& actions, QWidget* parent = nullptr);
    // `all`: the list is unfolded; `onFold` flips it.
    void show(const QList<FTPCameraRow>& cameras, bool all, bool narrow);
    std::function<void()> onFold = [] {};

    class RowView;
    int shownRows() const;
    // What row i shows: its name, a figure (0 photos, 1 seconds, 2 drops), its pencil.
    QString rowName(int i) const;
    QString rowFigure(int i, int column) const;
    QAbstractButton* rowPencil(int i) const;
    FTPLink* footer() const { return m_footer; }
    QString headerText() const;
    FTPNicknameEditor* editor() const { return m_editor; }
    PopPanel* editorPopover() const { return m_editorPop; }
    // Opens the nickname editor for a shown row.
    void edit(int i);

private:
    FTPPageActions m_actions;
    TextLabel* m_header;
    QList<TextLabel*> m_columnTitles;
    QVBoxLayout* m_rowsBox;
    QList<RowView*> m_rows;
    QWidget* m_footerLine;
    FTPLink* m_footer;
    FTPNicknameEditor* m_editor;
    PopPanel* m_editorPop;
    QString m_editing; // the id of the camera in the editor
};
