#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPLink;
class PopPanel;
class FTPValuesList;
class TextLabel;

// A one-line reminder of the camera values (as many as fit, the caption
// first to go) with "ดู / ก๊อป", which opens the full list in a popover.
class FTPCamValuesRow : public QWidget {
    Q_OBJECT
public:
    explicit FTPCamValuesRow(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s);
    QString line() const;
    FTPLink* openButton() const { return m_open; }
    FTPValuesList* list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QStringList m_values;
    TextLabel* m_caption;
    TextLabel* m_line;
    FTPLink* m_open;
    FTPValuesList* m_list;
    PopPanel* m_popover;
};
