#include "USplash.h"

#include "widgets/Imagens.h"

#include "widgets/Centraliza.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

TFSplash::TFSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    CarregaImagens();
    setObjectName(QStringLiteral("FSplash"));
    setFixedSize(396, 267);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(0, 0, 396, 248);
    Image->setPixmap(QPixmap(QStringLiteral(":/images/splash.jpg")));
    Image->setCursor(Qt::BusyCursor);

    Label1 = new QLabel(QStringLiteral("Aguarde"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(202, 173);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(10);
    Label1->setFont(bold);
    QPalette whiteText = Label1->palette();
    whiteText.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(whiteText);
    Label1->adjustSize();

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setGeometry(200, 154, 188, 17);
    Panel->setAutoFillBackground(true);
    QPalette panelColour = Panel->palette();
    panelColour.setColor(QPalette::Window, QColor(240, 202, 166));
    Panel->setPalette(panelColour);
    ProgressBar = new QProgressBar(Panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(0, 0, 188, 17);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    // A one-panel status line along the bottom edge.
    StatusBar = new QLabel(QStringLiteral("Estabelecendo Conexão com o Banco de Dados..."), this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setGeometry(0, 248, 396, 19);
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar->setAutoFillBackground(true);
    QPalette barColour = StatusBar->palette();
    barColour.setColor(QPalette::Window, QColor(240, 251, 255));
    StatusBar->setPalette(barColour);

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
