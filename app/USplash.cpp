#include "USplash.h"
#include "ui_Splash.h"

#include "widgets/Imagens.h"

#include "widgets/Centraliza.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

TFSplash::TFSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    CarregaImagens();
    Ui::FSplash ui;
    ui.setupUi(this);
    Image = ui.Image;
    Label1 = ui.Label1;
    Panel = ui.Panel;
    ProgressBar = ui.ProgressBar;
    StatusBar = ui.StatusBar;
    setFixedSize(size());
    Label1->adjustSize();
    CentralizaNaTela(this);
}

void TFSplash::Avanca(int amount)
{
    ProgressBar->setValue(ProgressBar->value() + amount);
}

void TFSplash::MostraStatus(const QString &text)
{
    StatusBar->setText(text);
    StatusBar->repaint();
}
