#include "RespostasDasCaixas.h"

#include <utility>

namespace MessageBox {

namespace {

QList<Botao> &respostas()
{
    static QList<Botao> fila;
    return fila;
}

QList<Caixa> &respondidas()
{
    static QList<Caixa> caixas;
    return caixas;
}

// Answers a box with the oldest answer waiting; with none, the box shows.
std::optional<Botao> responde(const Caixa &caixa)
{
    if (respostas().isEmpty())
        return std::nullopt;
    respondidas().append(caixa);
    return respostas().takeFirst();
}

}  // namespace

void setNextAnswer(Botao resposta)
{
    setRespondente(responde);
    respostas().append(resposta);
}

QList<Caixa> caixasRespondidas()
{
    return std::exchange(respondidas(), {});
}

int respostasPendentes()
{
    return int(respostas().size());
}

void descartaRespostas()
{
    respostas().clear();
}

}  // namespace MessageBox
