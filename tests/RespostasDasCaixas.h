#pragma once

#include "widgets/MessageBox.h"

#include <QList>

// Message boxes answered in advance by a test, through the box module's
// answer hook.
namespace MessageBox {

// The next box is not shown but answered at once with `resposta` (OK for the
// boxes that have only OK), and kept for caixasRespondidas(). Answers queue
// up in the order given.
void setNextAnswer(Botao resposta);
// The boxes answered so far through setNextAnswer, the oldest first; taken
// out by this call.
QList<Caixa> caixasRespondidas();
// Answers still waiting for a box.
int respostasPendentes();
// Drops the answers still waiting (a test that ends before its boxes came).
void descartaRespostas();

}  // namespace MessageBox
