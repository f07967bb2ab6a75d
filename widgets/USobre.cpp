/*
 * Builds the about dialog from its form at a fixed size, centred on the screen, and closes it on
 * Return, Enter or Escape.
 */
#include "USobre.h"
#include "ui_Sobre.h"

#include "Imagens.h"

#include "widgets/Centraliza.h"

#include <QKeyEvent>
#include <QLabel>

TFSobre::TFSobre(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The images must be registered before setupUi loads the form's pictures.
    CarregaImagens();
    Ui::FSobre ui;
    ui.setupUi(this);
    Image1 = ui.Image1;
    setFixedSize(size());
    CentralizaNaTela(this);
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
