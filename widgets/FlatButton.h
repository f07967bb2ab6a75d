#pragma once

#include <QPushButton>

// A flat button with a hand cursor and a picture that greys out when the
// button is disabled. It does not take the keyboard focus.
class FlatButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FlatButton(QWidget *parent = nullptr);
};
