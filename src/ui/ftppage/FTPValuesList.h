#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPCopyButton;
class FTPIconButton;
class TextLabel;

// The four camera values in a list with copy buttons and the password's eye
// button: the content of the compact values row's popover.
class FTPValuesList : public QWidget {
    Q_OBJECT
public:
    explicit FTPValuesList(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s);

    struct Row {
        TextLabel* value;
        TextLabel* extra;
        FTPCopyButton* copy;
    };
    const Row& row(int i) const { return m_rows[i]; }
    FTPIconButton* eye() const { return m_eye; }

private:
    Row m_rows[4];
    FTPIconButton* m_eye;
};
