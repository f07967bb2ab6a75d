#include "Centraliza.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void CentralizaNaTela(QWidget *window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window is placed by its frame: the frame's middle goes to the middle
    // of the work area, with the frame's size as far as the platform knows it.
    window->winId();
    const QMargins frame = window->windowHandle()->frameMargins();
    const QSize outer = window->size().grownBy(frame);
    const QRect area = screen->availableGeometry();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}
