#include "FlatButton.h"

FlatButton::FlatButton(const QIcon &picture, const QString &text, QWidget *parent)
    : QPushButton(picture, text, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // Enter acts on the window's own rules, never on a default button.
    setAutoDefault(false);
}
