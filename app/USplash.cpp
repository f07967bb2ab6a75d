/*
 * Fixes the splash at its designed size and centres it. Avanca adds to the bar's current value, so
 * start-up's two calls of 50 add 100.
 */
#include "USplash.h"
#include "ui_Splash.h"

#include "widgets/Centraliza.h"
#include "widgets/Imagens.h"

TFSplash::TFSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::FSplash>())
{
    CarregaImagens();
    m_ui->setupUi(this);
    setFixedSize(size());
    m_ui->Label1->adjustSize();
    CentralizaNaTela(this);
}

TFSplash::~TFSplash() = default;

void TFSplash::Avanca(int amount)
{
    m_ui->ProgressBar->setValue(m_ui->ProgressBar->value() + amount);
}

void TFSplash::MostraStatus(const QString &text)
{
    m_ui->StatusBar->setText(text);
    m_ui->StatusBar->repaint();
}
