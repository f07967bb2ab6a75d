/*
 * Shows a report's pages one below another in a scroll area, each page painted into an image at a
 * whole number of dots per inch and then drawn. Zoom gives the scale, the scale the dpi, and the
 * dpi the page size in pixels on which the scroll ranges and the page stride rest, so a zoom or
 * resize change clears the kept images, resets the scroll bars and returns to the page that was
 * current. Drawn images are kept in a short list, most recent first.
 */
#include "PageView.h"

#include "ReportRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

PageView::PageView(const ReportRenderer &report, QWidget *parent) : QAbstractScrollArea(parent), m_report(report)
{
    setObjectName(QStringLiteral("PageView"));
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBars();
}

int PageView::pageCount() const
{
    return m_report.pageCount();
}

double PageView::scale() const
{
    const QSizeF paper = m_report.layout().paperSize();
    const double screenScale = logicalDpiX() / 25.4;
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    switch (m_zoom) {
    case Zoom::Actual:
        return screenScale;
    case Zoom::WholePage:
        // The larger scale at which the whole page fits both ways within the gaps, never below 0.1
        // pixel per millimetre.
        return std::max(0.1, std::min(room.width() / paper.width(), room.height() / paper.height()));
    case Zoom::FitWidth:
        break;
    }
    return std::max(0.1, room.width() / paper.width());
}

int PageView::dpi() const
{
    // Whole dots per inch, the resolution a page's picture is drawn at;
    // rounded down when fitting, so that the page never overflows the view.
    const double exact = scale() * 25.4;
    return std::max(1, int(m_zoom == Zoom::Actual ? std::lround(exact) : std::floor(exact)));
}

QSize PageView::pageSize() const
{
    const int dpi = this->dpi();
    const QSizeF paper = m_report.layout().paperSize();
    // Letter at 96 dpi is 816 by 1056 pixels.
    return QSize(int(std::lround(paper.width() * dpi / 25.4)), int(std::lround(paper.height() * dpi / 25.4)));
}

void PageView::setZoom(Zoom zoom)
{
    // Read before the zoom changes, as it comes from the scroll position and the old page size.
    const int page = currentPage();
    m_zoom = zoom;
    // The kept images were drawn at the old dpi.
    m_kept.clear();
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

int PageView::currentPage() const
{
    if (pageCount() == 0)
        return 0;
    // The page that holds the middle of the view's top quarter.
    const int y = verticalScrollBar()->value() + viewport()->height() / 4;
    // A stride of 1068, a scroll of 2000 and an 800-pixel view give y 2200, which is page 2.
    return std::clamp(y / pageStride(), 0, pageCount() - 1);
}

void PageView::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    verticalScrollBar()->setValue(page * pageStride());
    // Called here because setValue does not reach scrollContentsBy when the value does not change.
    keepPageInView(currentPage());
}

void PageView::updateScrollBars()
{
    const QSize page = pageSize();
    // Every page with its gap, then one more gap below the last; 64-bit so the sum cannot overflow
    // before it is capped at INT_MAX.
    const qint64 height = qint64(pageCount()) * pageStride() + kGap;
    verticalScrollBar()->setRange(0,
                                  int(std::min<qint64>(INT_MAX, std::max<qint64>(0, height - viewport()->height()))));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    const int width = page.width() + 2 * kGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PageView::resizeEvent(QResizeEvent *event)
{
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    // At actual size the dpi does not follow the viewport, so the kept images still hold.
    if (m_zoom != Zoom::Actual)
        m_kept.clear();
    updateScrollBars();
    goToPage(page);
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    keepPageInView(currentPage());
}

void PageView::keepPageInView(int page)
{
    if (page != m_lastCurrent) {
        m_lastCurrent = page;
        emit currentPageChanged(page);
    }
}

const QImage &PageView::pageImage(int page)
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->page == page) {
            // A hit moves to the front, so the back of the list is always the least recently
            // drawn.
            m_kept.splice(m_kept.begin(), m_kept, it);
            return m_kept.front().image;
        }
    }
    const QSize size = pageSize();
    const int dpi = this->dpi();
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The painter ends with this block, before the image is moved into the list.
        m_report.paintPage(painter, page);
    }
    ++m_pagesDrawn;
    m_kept.push_front({page, std::move(image)});
    if (m_kept.size() > kKeptPages)
        m_kept.pop_back();
    return m_kept.front().image;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    const int count = pageCount();
    if (count == 0)
        return;
    const QSize size = pageSize();
    const int top = verticalScrollBar()->value();
    // A page narrower than the view is centred; a wider one starts a gap in and moves with the
    // horizontal scroll.
    const int x = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int firstPage = std::max(0, (top + event->rect().top() - kGap) / pageStride());
    for (int page = firstPage; page < count; ++page) {
        const int y = kGap + page * pageStride() - top;
        if (y > event->rect().bottom())
            break;
        const QRect frame(QPoint(x, y), size);
        painter.fillRect(frame.translated(3, 3), QColor(64, 64, 64));
        painter.drawImage(frame.topLeft(), pageImage(page));
        painter.setPen(QColor(32, 32, 32));
        painter.drawRect(frame.adjusted(-1, -1, 0, 0));
    }
    if (!m_shown) {
        m_shown = true;
        emit firstPageShown();
    }
}
