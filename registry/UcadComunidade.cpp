/*
 * Sets up the external community registry by handing TFcadSimples a single definition: the
 * statements over vorn_comexterna, a 60-character name field, a key field that the record set
 * lists first, and the sequence that gives a new row's code; the constructor then keeps both
 * fields under its own names.
 */
#include "UcadComunidade.h"

TFcadComunidade::TFcadComunidade(TDM *dm, QWidget *parent)
    : TFcadSimples(dm,
                   {"FcadComunidade", QStringLiteral("Cadastro de Comunidade Externa"), QStringLiteral("Nome:"),
                    QStringLiteral("VORN_COMEXTERNA"), QStringLiteral("Comunidade Externa"),
                    QStringLiteral("select * from vorn_comexterna order by nome"),
                    QStringLiteral("INSERT INTO vorn_comexterna\n"
                                   "  (CODCOMEXTERNA, NOME)\n"
                                   "VALUES\n"
                                   "  (:CODCOMEXTERNA, :NOME)"),
                    QStringLiteral("UPDATE vorn_comexterna\n"
                                   "SET\n"
                                   "  CODCOMEXTERNA = :CODCOMEXTERNA,\n"
                                   "  NOME = :NOME\n"
                                   "WHERE\n"
                                   "  CODCOMEXTERNA = :OLD_CODCOMEXTERNA"),
                    QStringLiteral("DELETE FROM vorn_comexterna\n"
                                   "WHERE\n"
                                   "  CODCOMEXTERNA = :CODCOMEXTERNA"),
                    QStringLiteral("NOME"), 60, QStringLiteral("Comunidade Externa"), QStringLiteral("CODCOMEXTERNA"),
                    QStringLiteral("vorn_seq_comexterna"), true},
                   parent)
{
    // The base constructor has already built both fields, so these pointers are set here; the
    // update statement finds its row by the key's old value.
    QueryCODCOMEXTERNA = campoChave();
    QueryNOME = campoNome();
}
