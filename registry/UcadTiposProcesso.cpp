/*
 * Sets up the registry form for dossier types by giving the simple-registry base one description
 * of its table: the form's captions, the select, insert, update and delete statements, the name
 * column and the key column with a sequence name. The update finds the row by the key's old value,
 * so a changed key still updates its row.
 */
#include "UcadTiposProcesso.h"

TFcadTiposProcesso::TFcadTiposProcesso(TDM *dm, QWidget *parent)
    : TFcadSimples(dm,
                   {"FcadTiposProcesso", QStringLiteral("Cadastro de Tipos de Processo"),
                    QStringLiteral("Descrição do Tipo:"), QStringLiteral("VORN_TIPOPROCESSOS"),
                    QStringLiteral("Tipos de Processo"),
                    QStringLiteral("select * from vorn_tipoprocessos order  by descricao"),
                    QStringLiteral("INSERT INTO vorn_tipoprocessos\n"
                                   "  (DESCRICAO, CODTIPOPROCESSO)\n"
                                   "VALUES\n"
                                   "  (:DESCRICAO, :CODTIPOPROCESSO)"),
                    QStringLiteral("UPDATE vorn_tipoprocessos\n"
                                   "SET\n"
                                   "  DESCRICAO = :DESCRICAO,\n"
                                   "  CODTIPOPROCESSO = :CODTIPOPROCESSO\n"
                                   "WHERE\n"
                                   "  CODTIPOPROCESSO = :OLD_CODTIPOPROCESSO"),
                    QStringLiteral("DELETE FROM vorn_tipoprocessos\n"
                                   "WHERE\n"
                                   "  CODTIPOPROCESSO = :CODTIPOPROCESSO"),
                    QStringLiteral("DESCRICAO"), 30, QStringLiteral("Descrição do Tipo"),
                    QStringLiteral("CODTIPOPROCESSO"), QStringLiteral("vorn_seq_tipoprocessos"), false},
                   parent)
{
    // campoNome and campoChave hand back fields the base built from that description, so they are
    // read here, after the base constructor has run.
    QueryDESCRICAO = campoNome();
    QueryCODTIPOPROCESSO = campoChave();
}
