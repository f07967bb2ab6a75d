#pragma once

#include <QValidator>

// Turns the letters typed into a line edit into capitals as they are typed.
class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
