#pragma once

#include <QWidget>

#include <optional>

// Lays out its tiles as one big cell (two columns by two rows) and a
// three-by-two grid of small 3:2 cells to its right. Its height follows from
// the width, the gap and the cap alone, never from the pictures.
class PhotoMosaic : public QWidget {
    Q_OBJECT
public:
    struct Cells {
        double cell = 0;   // small cell width
        double height = 0; // small cell height
        double total = 0;  // the mosaic's height
        bool operator==(const Cells&) const = default;
    };

    explicit PhotoMosaic(QWidget* parent = nullptr);
    void setTiles(const QList<QWidget*>& tiles);
    void setGap(double gap);
    void setCap(std::optional<double> cap);

    static Cells cells(double width, double gap, std::optional<double> cap);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_tiles;
    double m_gap = 8;
    std::optional<double> m_cap;
};
