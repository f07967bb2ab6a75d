/*
 * Produces icons painted on demand by a QIconEngine whose only state is the chosen Icone. paint
 * maps a 16 x 16 design grid onto the target rectangle and draw picks the glyph in a switch;
 * pixmap renders through paint onto a transparent pixmap, so both paths give the same picture. The
 * disabled mode turns each colour passed through tone to grey and dims the paper fill.
 */
#include "Icones.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws one glyph in a 16 x 16 design square scaled to the requested size.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(Icone which) : m_which(which) { }

    // Copies of a QIcon need their own engine; the glyph choice is the only state to carry over.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_which); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // save and restore leave the caller's transform, render hints, pen and brush as they were
        // after the glyph is drawn.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Each axis scales on its own, so a non-square rectangle stretches the glyph; a 32 x 32
        // rectangle makes each design unit 2 pixels.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        const bool disabled = mode == QIcon::Disabled;
        draw(*painter, disabled);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A new QPixmap's contents are undefined; filling it transparent keeps the area outside
        // the glyph see-through.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

private:
    // Every colour passed through here becomes the same mid grey when disabled, so disabled glyphs
    // lose their hues.
    static QColor tone(const QColor &c, bool disabled) { return disabled ? QColor(160, 160, 160) : c; }

    void draw(QPainter &p, bool disabled) const
    {
        const QColor ink = tone(QColor(30, 60, 110), disabled);
        const QColor green = tone(QColor(30, 140, 60), disabled);
        const QColor red = tone(QColor(190, 40, 40), disabled);
        const QColor gold = tone(QColor(200, 150, 40), disabled);
        const QColor paper = disabled ? QColor(235, 235, 235) : QColor(255, 255, 250);
        // This thin ink pen outlines the shapes of glyphs that set only a brush, such as the
        // document sheet and the key's ring.
        QPen pen(ink, 1.2);
        p.setPen(pen);
        switch (m_which) {
        case Icone::Ok:
            p.setPen(QPen(green, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
            break;
        case Icone::Cancelar:
            p.setPen(QPen(red, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case Icone::Chave:
            p.setBrush(gold);
            p.drawEllipse(QPointF(5, 8), 3.2, 3.2);
            p.setPen(QPen(gold.darker(130), 2));
            p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
            p.drawLine(QPointF(12.5, 8), QPointF(12.5, 11));
            break;
        case Icone::Documento:
        case Icone::Etiqueta:
        case Icone::Novo:
        case Icone::Excluir:
            p.setBrush(paper);
            p.drawRect(QRectF(3.5, 1.5, 9, 13));
            // All four sheet glyphs get the sheet and its three lines; the badge below tells
            // Etiqueta, Novo and Excluir apart, while Documento has none.
            for (double y : {5.0, 8.0, 11.0})
                p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
            if (m_which == Icone::Etiqueta) {
                p.setBrush(gold);
                p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
            } else if (m_which == Icone::Novo) {
                p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(12, 8.5), QPointF(12, 14.5));
                p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
            } else if (m_which == Icone::Excluir) {
                p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(9.5, 9), QPointF(14.5, 14));
                p.drawLine(QPointF(14.5, 9), QPointF(9.5, 14));
            }
            break;
        case Icone::Editar:
            p.setBrush(gold);
            p.drawPolygon(
                QPolygonF({QPointF(2, 14), QPointF(3, 10.5), QPointF(11.5, 2), QPointF(14, 4.5), QPointF(5.5, 13)}));
            p.drawLine(QPointF(3, 10.5), QPointF(5.5, 13));
            break;
        case Icone::Salvar:
            p.setBrush(tone(QColor(70, 100, 170), disabled));
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(paper);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.drawRect(QRectF(3.5, 9, 9, 5.5));
            break;
        case Icone::Lista:
            for (double y : {3.5, 8.0, 12.5}) {
                p.setBrush(ink);
                p.drawEllipse(QPointF(3, y), 1.2, 1.2);
                p.drawLine(QPointF(6, y), QPointF(14, y));
            }
            break;
        case Icone::Pessoas:
            p.setBrush(tone(QColor(90, 130, 190), disabled));
            p.drawEllipse(QPointF(5.5, 5), 2.3, 2.3);
            p.drawEllipse(QPointF(11, 5), 2.3, 2.3);
            // drawChord takes angles in sixteenths of a degree, so 180 * 16 is a half turn: each
            // chord is the upper half of an 8 x 9 ellipse below a head circle.
            p.drawChord(QRectF(1.5, 8.5, 8, 9), 0, 180 * 16);
            p.drawChord(QRectF(7, 8.5, 8, 9), 0, 180 * 16);
            break;
        case Icone::Seta: {
            p.setBrush(green);
            // With no pen the arrow is the filled polygon alone, without an outline around it.
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(1.5, 6), QPointF(9, 6), QPointF(9, 2.5), QPointF(14.5, 8),
                                     QPointF(9, 13.5), QPointF(9, 10), QPointF(1.5, 10)}));
            break;
        }
        case Icone::Lupa:
            p.setPen(QPen(ink, 1.6));
            p.setBrush(paper);
            p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
            p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
            break;
        case Icone::Organograma:
            p.setBrush(tone(QColor(120, 160, 200), disabled));
            p.drawRect(QRectF(5.5, 1.5, 5, 3.5));
            p.drawRect(QRectF(1.5, 11, 5, 3.5));
            p.drawRect(QRectF(9.5, 11, 5, 3.5));
            p.drawLine(QPointF(8, 5), QPointF(8, 8));
            p.drawLine(QPointF(4, 8), QPointF(12, 8));
            p.drawLine(QPointF(4, 8), QPointF(4, 11));
            p.drawLine(QPointF(12, 8), QPointF(12, 11));
            break;
        case Icone::Ajuda:
        // The braces scope the font f to these cases, since a later case label may not jump past
        // an initialised declaration.
        case Icone::Sobre: {
            p.setBrush(m_which == Icone::Ajuda ? tone(QColor(60, 120, 200), disabled) : ink);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(1, 1, 14, 14));
            // The white letter does not go through tone, so it stays white on the greyed disc.
            p.setPen(Qt::white);
            QFont f = p.font();
            // The pixel size is in design units under the painter's scale, so the letter grows
            // with the icon like the shapes.
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter,
                       m_which == Icone::Ajuda ? QStringLiteral("?") : QStringLiteral("i"));
            break;
        }
        case Icone::Sair:
            p.setBrush(paper);
            p.drawRect(QRectF(2.5, 1.5, 7, 13));
            p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 8), QPointF(14, 8));
            p.drawLine(QPointF(11.5, 5.5), QPointF(14, 8));
            p.drawLine(QPointF(11.5, 10.5), QPointF(14, 8));
            break;
        }
    }

    Icone m_which;
};

}  // namespace

QIcon icone(Icone which)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(which));
}
