#pragma once

#include <functional>

class QWidget;

// Runs an action's operation so that no failure leaves the slot: whatever
// escapes it is shown in the application's default error box with its own
// message, and the window keeps its state.
void executaAcao(QWidget *parent, const std::function<void()> &operation);
