#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class FSplash;
}

// The window shown while the program starts: a picture, a progress bar and
// a status line, repainted at once whenever they change because start-up
// keeps the event loop busy.
class TFSplash : public QWidget
{
    Q_OBJECT

public:
    TFSplash();
    ~TFSplash() override;

    void Avanca(int amount);
    void MostraStatus(const QString &text);

private:
    std::unique_ptr<Ui::FSplash> m_ui;
};
