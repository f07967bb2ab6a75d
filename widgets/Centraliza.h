#pragma once

class QWidget;

// Places a top-level window in the middle of the screen's work area. Called
// once its size is set; Qt then leaves the position alone when it shows it.
void CentralizaNaTela(QWidget *window);
