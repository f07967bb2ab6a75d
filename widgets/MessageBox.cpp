/*
 * Shows modal message boxes unless a Respondente function, held in a single static slot, answers
 * them first. Each entry point goes through respondida, which hands over the caption, icon and
 * text and, when a button comes back, skips the box. Dialogo adds the requested buttons in the
 * fixed order Yes, No, OK, Cancel, makes the first one added the default, and picks an escape
 * button so that closing the box maps to an answer.
 */
#include "MessageBox.h"

#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace MessageBox {

namespace {

Respondente &respondente()
{
    // A function-local static is built on first use, so setRespondente may run before any box is
    // shown.
    static Respondente r;
    return r;
}

// A box a test answers: not shown.
bool respondida(const QString &caption, QMessageBox::Icon icon, const QString &text, Botao *resposta)
{
    if (!respondente())
        return false;
    // An empty optional means the respondent lets the real box show.
    const std::optional<Botao> r = respondente()({caption, int(icon), text});
    if (r)
        *resposta = *r;
    return r.has_value();
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    Botao ignorada;
    if (respondida(caption, icon, text, &ignorada))
        return;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // "OK" in every language: Qt's translations would rename the standard button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

struct Kind
{
    QMessageBox::Icon icon;
    const char *title;
};

Kind kindOf(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Warning:
        return {QMessageBox::Warning, "Warning"};
    case Tipo::Error:
        return {QMessageBox::Critical, "Error"};
    case Tipo::Information:
        return {QMessageBox::Information, "Information"};
    case Tipo::Confirmation:
        break;
    }
    return {QMessageBox::Question, "Confirm"};
}

}  // namespace

void Atencao(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, QStringLiteral("Atenção"), text);
}

void Erro(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text);
}

void Simples(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text);
}

Botao Dialogo(QWidget *parent, const QString &text, Tipo tipo, int botoes)
{
    const Kind kind = kindOf(tipo);
    if (Botao resposta; respondida(QString::fromLatin1(kind.title), kind.icon, text, &resposta))
        return resposta;
    QMessageBox box(kind.icon, QString::fromLatin1(kind.title), text, QMessageBox::NoButton, parent);
    struct Choice
    {
        Botao botao;
        const char *caption;
        QMessageBox::ButtonRole role;
    };
    const Choice choices[] = {{Yes, "&Yes", QMessageBox::YesRole},
                              {No, "&No", QMessageBox::NoRole},
                              {Ok, "OK", QMessageBox::AcceptRole},
                              {Cancel, "Cancel", QMessageBox::RejectRole}};
    QHash<QAbstractButton *, Botao> answers;
    QAbstractButton *escape = nullptr;
    for (const Choice &c : choices) {
        if (!(botoes & c.botao))
            continue;
        QPushButton *b = box.addButton(QString::fromLatin1(c.caption), c.role);
        answers.insert(b, c.botao);
        if (!box.defaultButton())
            box.setDefaultButton(b);
        // Later matches overwrite earlier ones: with Yes, No and Cancel the escape ends as Cancel,
        // with Yes and No it is No, and OK is the escape only when neither No nor Cancel is
        // offered.
        if (c.botao == Cancel || (c.botao == No && !(botoes & Cancel)) || (c.botao == Ok && !(botoes & (No | Cancel))))
            escape = b;
    }
    box.setEscapeButton(escape);
    box.exec();
    // A box closed without a click answers with the escape button's value, or Ok when no escape
    // was chosen, as with Yes alone.
    return answers.value(box.clickedButton(), escape ? answers.value(escape) : Ok);
}

void setRespondente(Respondente r)
{
    respondente() = std::move(r);
}

}  // namespace MessageBox
