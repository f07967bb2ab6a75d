#pragma once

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
};
