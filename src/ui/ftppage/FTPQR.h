#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// The phone-check QR code in a square of `size` points × the text-size
// factor on a white rounded backing; without an address, a crossed-out phone
// on a well. Codes of the last few addresses are kept.
class FTPQR : public QWidget {
    Q_OBJECT
public:
    explicit FTPQR(double size, QWidget* parent = nullptr);
    void setURL(const std::optional<QString>& url);
    const std::optional<QString>& url() const { return m_url; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The code of `text`, made at 8 pixels a module; null when none can be made.
    static QImage image(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_url;
    double m_size;
    double m_scale = 1;
};
