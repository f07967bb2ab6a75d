#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

// The window shown while the program starts: a picture, a progress bar and
// a status line, repainted at once whenever they change because start-up
// keeps the event loop busy.
class TFSplash : public QWidget
{
    Q_OBJECT

public:
    TFSplash();

    void Avanca(int amount);
    void MostraStatus(const QString &text);

    QLabel *Image;
    QLabel *Label1;
    QFrame *Panel;
    QProgressBar *ProgressBar;
    QLabel *StatusBar;
};
