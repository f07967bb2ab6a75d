#pragma once

#include <QLineEdit>
#include <QValidator>

// Takes the digits 0 to 9 only, typed or pasted: where a number is read, any
// other character is refused as it comes.
class Algarismos : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input))
            if (c < u'0' || c > u'9')
                return Invalid;
        return Acceptable;
    }

    // Puts the validator on an edit whose field has become a number (or
    // takes it off for another field). A text typed for the field before
    // keeps only its digits: a line edit refuses every change that leaves its
    // text invalid, so a letter left there would block the editing.
    void aplica(QLineEdit *edit, bool numero)
    {
        if (numero) {
            QString digitos = edit->text();
            digitos.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
            if (digitos != edit->text())
                edit->setText(digitos);
        }
        edit->setValidator(numero ? this : nullptr);
    }
};
