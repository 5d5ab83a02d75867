#pragma once

#include <QWidget>

// The calm page shown for a tab whose page is not part of this build yet.
class Placeholder : public QWidget {
    Q_OBJECT
public:
    Placeholder(const QString& symbol, const QString& title, QWidget* parent = nullptr);
};
