#include "ControlesProcesso.h"

#include "widgets/Maiusculas.h"

#include <QLineEdit>

void campoMaiusculo(QLineEdit *edit)
{
    edit->setValidator(new Maiusculas(edit));
    // A long text shows its beginning.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { edit->setCursorPosition(0); });
}
