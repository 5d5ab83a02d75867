#pragma once

#include <QWidget>

// A settings row: the title over an optional wrapping detail at the leading
// edge, the control at the trailing edge.
class SettingRow : public QWidget {
    Q_OBJECT
public:
    SettingRow(const QString& title, const QString& detail, QWidget* control, QWidget* parent = nullptr);
};
