#pragma once

#include <QStringList>

class ModalDriver;

// Answers the choice among dossiers that share a short number: notes its rows
// as "number | unit | interested party" in *linhas, and which is chosen as it
// opens in *preselecionada; then moves down to the row given and presses OK,
// or presses Cancelar when the row is -1.
void escolheProcesso(ModalDriver &driver, int linha, QStringList *linhas = nullptr, int *preselecionada = nullptr);
