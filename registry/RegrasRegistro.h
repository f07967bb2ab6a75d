#pragma once

#include "data/RecordSet.h"

#include <QString>

class Field;

// What a registry window decides without its widgets: which actions are
// available, which required field is missing, and its message texts.

struct AcoesDisponiveis
{
    bool novo = false, editar = false, excluir = false, salvar = false, cancelar = false;
};

// The first five actions, from the record set's state: open, modifiable,
// browsing or inserting/editing, and whether the list has rows.
AcoesDisponiveis acoesDisponiveis(bool aberto, bool modificavel, RecordSet::State estado, bool vazio);

// The first field, in field order, that is required (Tag 1 or 3) and whose
// value reads as empty text; none when all are filled. A number 0 reads "0".
Field *primeiroObrigatorioVazio(const RecordSet &dataSet);

// "O campo " + the label with a to z in capitals + " deve ser preenchido
// obrigatoriamente!" (accented letters are left as they are).
QString mensagemCampoObrigatorio(const QString &label);

// Who to call when a save or delete fails: the institution's IT department.
// Read from the [suporte] section of the settings file, each with a default.
struct Suporte
{
    QString departamento, sigla, telefone, ramais, site;
    static Suporte carrega();
};

QString paragrafoSuporte(const Suporte &suporte);
QString mensagemErroSalvar(const Suporte &suporte);
QString mensagemErroExcluir(const Suporte &suporte);
