#include "MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace MessageBox {

namespace {

void show(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void Atencao(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, QStringLiteral("Atenção"), text);
}

void Erro(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text);
}

} // namespace MessageBox
