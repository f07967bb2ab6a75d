/*
 * Runs the table picker. The constructor builds a read-only record set on the data module's main
 * session with the template's fields and shows it in the grid, and each show the program asks for
 * resets the form through FormActivate. Pesquisar turns the chosen field and the typed text into a
 * statement and a search, then re-opens that record set. Escolher copies the current row's key,
 * and its name when a name field is given, into the class's static fields and accepts. Keys from
 * the child controls pass through the window's event filter, and PesquisaTabela wraps one modal
 * run and reads the static fields back.
 */
#include "u_PesquisaTabelas.h"
#include "ui_PesquisaTabelas.h"

#include "LinhasPesquisaTabela.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/UDm.h"
#include "widgets/Algarismos.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/LarguraColunas.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

// Shared by every picker; PesquisaTabela reads them back once the dialog has accepted.
qint64 TfrmPesquisaTabelas::CodigoEscolhido = 0;
QString TfrmPesquisaTabelas::NomeEscolhido;

namespace {

// Shown once per window when the default field is not a field of the template.
const QString kCampoDefaultInvalido = QStringLiteral("CAMPO DEFAULT INVÁLIDO NA PESQUISA. INFORME SUPORTE TECNICO");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The flags give a title bar with no close button, so the window closes only through Cancelar,
// Escape or a choice.
TfrmPesquisaTabelas::TfrmPesquisaTabelas(TDM *dm, RecordSet *modelo, const QString &tabela, const QString &campoChave,
                                         const QString &campoNome, const QString &campoDefault, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_ui(std::make_unique<Ui::frmPesquisaTabelas>()), m_modelo(modelo), m_tabela(tabela), m_campoChave(campoChave),
      m_campoNome(campoNome), m_campoDefault(campoDefault)
{
    m_ui->setupUi(this);
    // Locks the size laid out in the form.
    setFixedSize(size());
    setFont(FonteDasJanelas(font()));

    m_ui->Pesquisar->setIcon(icone(Icone::Lupa));
    m_ui->Escolher->setIcon(icone(Icone::Ok));
    m_ui->Cancelar->setIcon(icone(Icone::Cancelar));
    m_ui->SpeedButton1->setDefaultAction(m_ui->Pesquisar);
    m_ui->ToolButtonEscolher->setDefaultAction(m_ui->Escolher);
    m_ui->ToolButton2->setDefaultAction(m_ui->Cancelar);
    connect(m_ui->Pesquisar, &QAction::triggered, this, &TfrmPesquisaTabelas::PesquisarExecute);
    connect(m_ui->Escolher, &QAction::triggered, this, &TfrmPesquisaTabelas::EscolherExecute);
    connect(m_ui->Cancelar, &QAction::triggered, this, &QDialog::reject);

    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TfrmPesquisaTabelas::Edit1Change);
    // A number is typed in digits only.
    auto *algarismos = new Algarismos(m_ui->Edit1);
    // Reapplies the digits-only rule on every change of field; index -1, meaning no field, counts
    // as not a whole number, so the box then takes any text.
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this, algarismos](int campo) {
        algarismos->aplica(m_ui->Edit1, campoInteiro(campo));
    });
    // Letters become capitals as they come in, pasted ones too.
    connect(m_ui->Edit1, &QLineEdit::textEdited, m_ui->Edit1, [this](const QString &text) {
        // textEdited comes only from the user, so the setText below does not call this again; the
        // cursor is put back because setText moves it to the end.
        const QString capitais = text.toUpper();
        if (capitais == text)
            return;
        const int cursor = m_ui->Edit1->cursorPosition();
        m_ui->Edit1->setText(capitais);
        m_ui->Edit1->setCursorPosition(cursor);
    });

    // The result's title in the system's highlight, in white.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    arial.setBold(true);
    m_ui->Panel1->setFont(arial);
    QPalette faixa = m_ui->Panel1->palette();
    faixa.setColor(QPalette::Window, faixa.color(QPalette::Highlight));
    faixa.setColor(QPalette::WindowText, Qt::white);
    m_ui->Panel1->setPalette(faixa);

    // Read-only and on the data module's connection; the template is only read for its fields,
    // never opened here.
    QryPesquisaTabelas = new RecordSet(m_dm->Conexao, this);
    QryPesquisaTabelas->setObjectName(QStringLiteral("QryPesquisaTabelas"));
    QryPesquisaTabelas->setReadOnly(true);
    // The template's fields, in its order, with its labels and types.
    for (int i = 0; i < m_modelo->fieldCount(); ++i) {
        const Field *f = m_modelo->field(i);
        QryPesquisaTabelas->addField(f->name(), f->fieldName(), f->type(), f->size())
            ->setDisplayLabel(f->displayLabel());
    }
    dsPesquisaTabelas = new RecordSetModel(QryPesquisaTabelas, this);
    dsPesquisaTabelas->setObjectName(QStringLiteral("dsPesquisaTabelas"));

    QTableView *grade = m_ui->DBGrid1;
    grade->setModel(dsPesquisaTabelas);
    // Rows four pixels taller than the font.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 4);
    dsPesquisaTabelas->follow(grade->selectionModel());
    // Each new result resets the model, and the columns are then fitted to the fields.
    connect(dsPesquisaTabelas, &QAbstractItemModel::modelReset, this, &TfrmPesquisaTabelas::ajustaColunas);
    connect(grade, &QAbstractItemView::doubleClicked, m_ui->Escolher, &QAction::trigger);

    // The window sees every key before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmPesquisaTabelas::~TfrmPesquisaTabelas() = default;

void TfrmPesquisaTabelas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for, as exec() does, resets the form, not one the window system
    // sends; the zero timer runs FormActivate once the show has finished, so that its focus
    // changes land on a visible window.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &TfrmPesquisaTabelas::FormActivate);
}

bool TfrmPesquisaTabelas::campoInteiro(int campo) const
{
    // Out-of-range indexes, such as -1 for no field chosen, answer false.
    return campo >= 0 && campo < m_modelo->fieldCount() && m_modelo->field(campo)->type() == FieldType::Integer;
}

void TfrmPesquisaTabelas::FormActivate()
{
    // A whole-number first field starts from "0", so Pesquisar starts enabled.
    m_ui->Edit1->setText(campoInteiro(0) ? QStringLiteral("0") : QString());
    m_ui->ComboBox1->clear();
    for (int i = 0; i < m_modelo->fieldCount(); ++i)
        m_ui->ComboBox1->addItem(m_modelo->field(i)->displayLabel());
    // No field is chosen until the default field, if any, is applied below.
    m_ui->ComboBox1->setCurrentIndex(-1);
    m_ui->ComboBox1->setFocus();
    if (m_campoDefault.isEmpty())
        return;
    if (const Field *padrao = m_modelo->findField(m_campoDefault)) {
        m_ui->ComboBox1->setCurrentIndex(padrao->index());
        m_ui->Edit1->setFocus();
    } else if (!m_avisouCampoDefault) {
        m_avisouCampoDefault = true;
        MessageBox::Simples(this, kCampoDefaultInvalido);
        FormActivate();
    }
}

void TfrmPesquisaTabelas::Edit1Change(const QString &text)
{
    // Pesquisar is disabled only while the box is empty and the template's first field is a whole
    // number; with any other first field it stays enabled.
    m_ui->Pesquisar->setEnabled(!campoInteiro(0) || !text.isEmpty());
}

void TfrmPesquisaTabelas::mostraErro(const QString &texto)
{
    // Every error resets the form afterwards: text, field list and field choice start over.
    MessageBox::Erro(this, texto);
    FormActivate();
}

void TfrmPesquisaTabelas::PesquisarExecute()
{
    // Escolher is enabled before the checks, so it stays enabled even when this search fails.
    m_ui->Escolher->setEnabled(true);
    try {
        const int campo = m_ui->ComboBox1->currentIndex();
        if (campo < 0)
            throw ValidationError(QStringLiteral("Escolha o campo da pesquisa."));
        // Every template column is selected, in the template's order, whichever field is searched.
        QStringList colunas;
        for (int i = 0; i < m_modelo->fieldCount(); ++i)
            colunas << m_modelo->field(i)->fieldName();
        // The statement is built from the columns, the table, the searched column, whether it is
        // numeric and the typed text, and its lines are joined with newlines.
        const QStringList linhas = linhasPesquisaTabela(colunas, m_tabela, m_modelo->field(campo)->fieldName(),
                                                        campoInteiro(campo), m_ui->Edit1->text());
        // The record set is closed before its statement and search are replaced, then opened with
        // both.
        QryPesquisaTabelas->close();
        QryPesquisaTabelas->setSql(linhas.join(u'\n'));
        QryPesquisaTabelas->setSearch(
            buscaTabela(m_modelo->field(campo)->fieldName(), m_modelo->field(campo)->type(), m_ui->Edit1->text()));
        QryPesquisaTabelas->open();
        // Focus moves to the grid so that Enter there chooses the current row.
        m_ui->DBGrid1->setFocus();
    } catch (const AppError &e) {
        mostraErro(e.message());
    }
}

void TfrmPesquisaTabelas::EscolherExecute()
{
    try {
        // A choice needs a row: an empty result or no search yet chooses nothing.
        if (!QryPesquisaTabelas->isOpen() || QryPesquisaTabelas->recNo() < 0)
            return;
        // A null key chooses nothing and leaves the window open.
        const Field *chave = QryPesquisaTabelas->fieldByName(m_campoChave);
        if (chave->isNull())
            return;
        const Field *nome = m_campoNome.isEmpty() ? nullptr : QryPesquisaTabelas->fieldByName(m_campoNome);
        CodigoEscolhido = chave->asInteger();
        if (nome)
            NomeEscolhido = nome->asString();
        accept();
    } catch (const AppError &e) {
        // An AppError while reading the row is shown and the form reset; the window stays open.
        mostraErro(e.message());
    }
}

bool TfrmPesquisaTabelas::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; everything else goes the default way.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Escape from any watched control cancels before that control sees it.
    if (key->key() == Qt::Key_Escape) {
        m_ui->Cancelar->trigger();
        return true;
    }
    if (watched == m_ui->DBGrid1 && isEnter(key->key())) {
        m_ui->Escolher->trigger();
        return true;
    }
    if (watched == m_ui->Edit1) {
        // Enter in an empty box is not taken and reaches the box and the dialog as usual.
        if (isEnter(key->key()) && !m_ui->Edit1->text().isEmpty()) {
            m_ui->Pesquisar->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPesquisaTabelas::ajustaColunas()
{
    AjustaColunasAosCampos(m_ui->DBGrid1, *QryPesquisaTabelas);
}

bool PesquisaTabela(TDM *dm, qint64 &Codigo, QString &Nome, RecordSet *Modelo, const QString &Tabela,
                    const QString &Titulo, const QString &CampoChave, const QString &CampoNome,
                    const QString &CampoDefault)
{
    // The picker has no parent and lives only for this call; the choice outlives it in the static
    // fields.
    TfrmPesquisaTabelas picker(dm, Modelo, Tabela, CampoChave, CampoNome, CampoDefault);
    picker.setWindowTitle(picker.windowTitle() + QStringLiteral(" - ") + Titulo);
    // Cancelar or Escape rejects, so Codigo and Nome stay as they were.
    if (picker.exec() != QDialog::Accepted)
        return false;
    Codigo = TfrmPesquisaTabelas::CodigoEscolhido;
    Nome = TfrmPesquisaTabelas::NomeEscolhido;
    return true;
}
