#include "FlatButton.h"

FlatButton::FlatButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // Like a tool button it is worked with the mouse and never takes the
    // keyboard focus, which stays in the window's fields; Enter follows the
    // fields' own rules, never a default button.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}
