#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <list>

class ReportRenderer;

// The pages of a report one below the other, each drawn only when it comes
// into view. A few recently drawn pages are kept, so memory stays the same
// whatever the number of pages.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Zoom { FitWidth, WholePage, Actual };

    explicit PageView(const ReportRenderer &report, QWidget *parent = nullptr);

    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);
    // Pixels per millimetre at the present zoom.
    double scale() const;

    int pageCount() const;
    // The page at the top of the view, from 0.
    int currentPage() const;
    void goToPage(int page);
    // How many pages were drawn since the view was created.
    int pagesDrawn() const { return m_pagesDrawn; }

signals:
    void currentPageChanged(int page);
    // A page was drawn on the screen for the first time since the view was created.
    void firstPageShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int dpi() const;
    QSize pageSize() const;  // pixels at the present zoom
    int pageStride() const { return pageSize().height() + kGap; }
    const QImage &pageImage(int page);
    void updateScrollBars();
    void keepPageInView(int page);

    static constexpr int kGap = 12;
    static constexpr size_t kKeptPages = 6;

    const ReportRenderer &m_report;
    Zoom m_zoom = Zoom::FitWidth;
    struct Kept
    {
        int page;
        QImage image;
    };
    std::list<Kept> m_kept;  // most recently drawn first
    int m_lastCurrent = -1;
    int m_pagesDrawn = 0;
    bool m_shown = false;
};
