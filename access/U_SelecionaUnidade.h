#pragma once

#include <QDialog>
#include <memory>

class QDataWidgetMapper;
class TFrmSenha;

namespace Ui {
class Form_SelecionaUnidade;
}

// The unit dialog of the login: the user's name, and the unit of the run
// either to choose (from all units) or to be told. It has no data of its own:
// it shows and moves the current row of the login window's unit list.
class TForm_SelecionaUnidade : public QDialog
{
    Q_OBJECT

public:
    enum class Modo { Escolher, Informar };

    TForm_SelecionaUnidade(TFrmSenha *login, Modo modo);
    ~TForm_SelecionaUnidade() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::Form_SelecionaUnidade> m_ui;
    QDataWidgetMapper *m_unidade;
};
