#pragma once

#include <QDialog>

class QLabel;

// The about window: one picture, closed by Enter or Escape.
class TFSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TFSobre(QWidget *parent = nullptr);

    QLabel *Image1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
