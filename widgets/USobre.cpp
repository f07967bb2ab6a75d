#include "USobre.h"

#include "Imagens.h"

#include "widgets/Centraliza.h"

#include <QKeyEvent>
#include <QLabel>

TFSobre::TFSobre(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    CarregaImagens();
    setObjectName(QStringLiteral("FSobre"));
    setWindowTitle(QStringLiteral("Vorlane"));
    setFixedSize(500, 273);
    CentralizaNaTela(this);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/sobre.jpg")));
}

void TFSobre::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        close();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
