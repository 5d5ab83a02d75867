#pragma once

#include <QAbstractButton>

// The big accent button that opens the receiver: a 17-point white label,
// 52 high, an optional leading symbol; it keeps its label's width and never
// cuts it. (The warning strips' orange button is the kit's WarnButton.)
class FTPButton : public QAbstractButton {
    Q_OBJECT
public:
    FTPButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QFont iconFont() const;
    double gap() const;

    QString m_symbol;
    double m_scale = 1;
};
