#pragma once

#include <QAbstractButton>

// The FTP page's two filled buttons: the orange warning button of notice
// strips (14-point semibold dark label, 32 high) and the big accent button
// that opens the receiver (17-point white label, 52 high). An optional
// symbol leads the text; the button keeps its label's width and never cuts it.
class FTPButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { warn, big };
    FTPButton(Look look, const QString& symbol, const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QFont iconFont() const;
    double gap() const;

    Look m_look;
    QString m_symbol;
    double m_scale = 1;
};
