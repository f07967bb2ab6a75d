#pragma once

#include <QDialog>

class QComboBox;
class QDataWidgetMapper;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmSenha;

// The unit dialog of the login: the user's name, and the unit of the run
// either to choose (from all units) or to be told. It has no data of its own:
// it shows and moves the current row of the login window's unit list.
class TForm_SelecionaUnidade : public QDialog
{
    Q_OBJECT

public:
    enum class Modo { Escolher, Informar };

    TForm_SelecionaUnidade(TFrmSenha *login, Modo modo);

    QGroupBox *GroupBox1;
    QLineEdit *DBEdit2;
    QGroupBox *GroupBoxUnidades;
    QComboBox *DBLookupComboBoxUnidades;
    QLineEdit *DBEdit1;
    QPushButton *btnOK;
    QGroupBox *GroupBox2;
    QLabel *Label1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDataWidgetMapper *m_unidade;
};
