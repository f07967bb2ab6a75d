/*
 * A search dialog over a RecordSet that the caller owns. Each time it is shown, the fields whose
 * Tag is at least 2 fill the field list. A search replaces the query's statement with one built by
 * linhasPesquisa and reopens it. Find-next steps through the rows, and OK accepts with the query
 * left on its current row. Cancel restores the statement given as SQL before rejecting. Buttons
 * mirror QActions, and an application-wide event filter routes Escape and Enter. AbrePesquisa
 * shows the dialog modally.
 */
#include "UpesqPadrao.h"
#include "ui_PesqPadrao.h"

#include "ComandoPesquisa.h"

#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "widgets/Algarismos.h"
#include "widgets/Centraliza.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/LarguraColunas.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// The two captions differ only in their arrows; actDetalhes's text doubles as the details panel's
// state, kMaisDetalhes meaning it is hidden.
const QString kMaisDetalhes = QStringLiteral("Mais Detalhes >>>");
const QString kMenosDetalhes = QStringLiteral("Mais Detalhes <<<");

// The button works its action and shows its caption and state.
void liga(QPushButton *b, QAction *acao)
{
    // The text and state are copied now; the changed connection below only follows later changes.
    b->setText(acao->text());
    b->setEnabled(acao->isEnabled());
    QObject::connect(b, &QPushButton::clicked, acao, &QAction::trigger);
    QObject::connect(acao, &QAction::changed, b, [b, acao] {
        b->setEnabled(acao->isEnabled());
        b->setText(acao->text());
    });
}

}  // namespace

TFpesqPadrao::TFpesqPadrao(RecordSet *query, const QString &SQL, const QString &FromSQL, const QString &FieldsSQL,
                           const QString &WhereSQL, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::FpesqPadrao>()), query(query), SQL(SQL), FromSQL(FromSQL), FieldsSQL(FieldsSQL),
      WhereSQL(WhereSQL)
{
    m_ui->setupUi(this);
    setFont(FonteDasJanelas(font()));

    // Added to the dialog so that the actions' shortcuts work within it.
    addActions({m_ui->actLocalizar, m_ui->actLocalizarProxima, m_ui->actOK, m_ui->actCancelar, m_ui->actDetalhes});
    connect(m_ui->actLocalizar, &QAction::triggered, this,
            [this] { executaAcao(this, [this] { actLocalizarExecute(); }); });
    connect(m_ui->actLocalizarProxima, &QAction::triggered, this,
            [this] { executaAcao(this, [this] { actLocalizarProximaExecute(); }); });
    connect(m_ui->actOK, &QAction::triggered, this, [this] { executaAcao(this, [this] { actOKExecute(); }); });
    connect(m_ui->actCancelar, &QAction::triggered, this,
            [this] { executaAcao(this, [this] { actCancelarExecute(); }); });
    connect(m_ui->actDetalhes, &QAction::triggered, this,
            [this] { executaAcao(this, [this] { actDetalhesExecute(); }); });
    // activated fires only on the user's choice, which clears the value. currentIndexChanged also
    // fires when FormActivate refills the list, so the entry mode always follows the field.
    connect(m_ui->ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    // Created before the currentIndexChanged connection, since ajustaEntrada uses it.
    m_algarismos = new Algarismos(m_ui->Edit2);
    connect(m_ui->ComboBox2, &QComboBox::currentIndexChanged, this, &TFpesqPadrao::ajustaEntrada);
    liga(m_ui->btnLocalizar, m_ui->actLocalizar);
    liga(m_ui->btnProxima, m_ui->actLocalizarProxima);
    liga(m_ui->btnOK, m_ui->actOK);
    liga(m_ui->btnCancelar, m_ui->actCancelar);
    liga(m_ui->SpeedButton4, m_ui->actDetalhes);

    QTableView *grade = m_ui->DBGrid1;
    QFont pequena = font();
    // Tahoma first, with the window font's family as the fallback.
    pequena.setFamilies({QStringLiteral("Tahoma"), font().family()});
    pequena.setPointSize(7);
    grade->setFont(pequena);
    // Rows are the small font's height plus 4 pixels.
    grade->verticalHeader()->setDefaultSectionSize(QFontMetrics(pequena).height() + 4);
    grade->verticalHeader()->setMinimumWidth(12);
    // A double click goes through OK, which refuses when there is no row.
    connect(grade, &QTableView::doubleClicked, m_ui->actOK, &QAction::trigger);

    // The window is locked to its designed size; bordaFixa later unlocks it.
    setFixedSize(size());
    // On the desktop's middle, not over the window that opened it.
    CentralizaNaTela(this);
    // The window sees every key before the focused control does.
    qApp->installEventFilter(this);
}

TFpesqPadrao::~TFpesqPadrao() = default;

void TFpesqPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore; only the show made by
    // the program refreshes the field list.
    if (!event->spontaneous())
        executaAcao(this, [this] { FormActivate(); });
}

void TFpesqPadrao::FormActivate()
{
    // The model is made once, on the first show.
    if (!m_modelo) {
        m_modelo = new RecordSetModel(query, this);
        m_ui->DBGrid1->setModel(m_modelo);
        m_modelo->follow(m_ui->DBGrid1->selectionModel());
    }
    m_ui->ComboBox2->clear();
    m_posicoes.clear();
    for (int i = 0; i < query->fieldCount(); ++i) {
        // m_posicoes maps list entries to field indexes: with Tags 0, 2 and 3, the entries map to
        // fields 1 and 2.
        if (query->field(i)->Tag >= 2) {
            m_ui->ComboBox2->addItem(query->field(i)->displayLabel());
            m_posicoes << i;
        }
    }
    // With no searchable field the index is -1, and actLocalizarExecute then does nothing.
    m_ui->ComboBox2->setCurrentIndex(m_ui->ComboBox2->count() > 0 ? 0 : -1);
    ajustaEntrada();  // the first entry was selected before its field was known
    m_ui->RadioGroup1->setEnabled(campoTexto());
    m_ui->Edit2->setFocus();
}

void TFpesqPadrao::ajustaEntrada()
{
    const int campo = campoSelecionado();
    m_algarismos->aplica(m_ui->Edit2, campo >= 0 && query->field(campo)->isNumeric());
}

int TFpesqPadrao::campoSelecionado() const
{
    const int entrada = m_ui->ComboBox2->currentIndex();
    // -1 for no entry, or an entry beyond the map.
    return entrada >= 0 && entrada < m_posicoes.size() ? m_posicoes.at(entrada) : -1;
}

bool TFpesqPadrao::campoTexto() const
{
    const int campo = campoSelecionado();
    return campo >= 0 && query->field(campo)->type() == FieldType::String;
}

void TFpesqPadrao::ComboBox2Change()
{
    m_ui->Edit2->clear();
    m_ui->Edit2->setFocus();
    m_ui->RadioGroup1->setEnabled(campoTexto());
}

bool TFpesqPadrao::eventFilter(QObject *watched, QEvent *event)
{
    auto *alvo = qobject_cast<QWidget *>(watched);
    // The filter sees every object's events, so it acts only on key presses in widgets of this
    // window.
    if (event->type() != QEvent::KeyPress || !alvo || alvo->window() != this)
        return QDialog::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    // Escape anywhere in the window cancels, and is consumed.
    if (tecla->key() == Qt::Key_Escape) {
        m_ui->actCancelar->trigger();
        return true;
    }
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (watched == m_ui->Edit2) {
        // Enter in the value box searches only when something is typed, and is always consumed.
        if (enter) {
            if (!m_ui->Edit2->text().isEmpty())
                m_ui->actLocalizar->trigger();
            return true;
        }
    } else if (watched == m_ui->DBGrid1 && enter && query->isOpen() && !query->isEmpty()) {
        m_ui->actOK->trigger();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFpesqPadrao::actLocalizarExecute()
{
    // An empty approximate value goes through; on a text field it becomes the pattern '%'.
    if (m_ui->Edit2->text().isEmpty() && m_ui->RadioExata->isChecked()) {
        MessageBox::Dialogo(this, QStringLiteral("Digite algum valor para pesquisa."), MessageBox::Tipo::Warning,
                            MessageBox::Ok);
        FormActivate();
        return;
    }
    const int campo = campoSelecionado();
    if (campo < 0)
        return;
    const Field *field = query->field(campo);
    CriterioPesquisa criterio;
    // origin, when set, names the column expression the condition compares.
    criterio.origem = field->origin.isEmpty() ? field->fieldName() : field->origin;
    criterio.tipo = field->type();
    criterio.exata = m_ui->RadioExata->isChecked();
    criterio.diferenciaMaiusculas = m_ui->Maiuscula->isChecked();
    criterio.valor = m_ui->Edit2->text();
    try {
        // The lines are built before the query closes, so a ValorInvalido leaves the previous
        // results open.
        const QStringList linhas = linhasPesquisa(FieldsSQL, FromSQL, WhereSQL, criterio);
        query->close();
        query->setSql(linhas.join(u'\n'));
        query->setSearch(buscaEmMaiusculas(criterio));
        query->open();
    } catch (const ValorInvalido &) {
        valorInvalido();
        return;
    } catch (const DbError &) {
        // A statement that the server refuses is a value it cannot take.
        valorInvalido();
        return;
    }
    // No rows: the window is locked at 424×158, details are marked hidden, and next and details
    // are disabled.
    if (query->isEmpty()) {
        bordaFixa(true);
        dimensiona(424, 158);
        m_ui->actDetalhes->setText(kMaisDetalhes);
        m_ui->actLocalizarProxima->setEnabled(false);
        m_ui->actDetalhes->setEnabled(false);
        MessageBox::Dialogo(this, QStringLiteral("A pesquisa não encontrou ocorrências!"),
                            MessageBox::Tipo::Information, MessageBox::Ok);
        FormActivate();
        return;
    }
    m_ui->actLocalizarProxima->setEnabled(true);
    m_ui->actDetalhes->setEnabled(true);
    AjustaColunasAosCampos(m_ui->DBGrid1, *query);
    for (int i = 0; i < query->fieldCount(); ++i)
        m_ui->DBGrid1->setColumnHidden(i, query->field(i)->Tag < 2);
    // The current cell on a shown column, so that the arrow keys move the row.
    const QModelIndex atual = m_ui->DBGrid1->currentIndex();
    if (atual.isValid() && m_ui->DBGrid1->isColumnHidden(atual.column())) {
        for (int v = 0; v < m_modelo->columnCount(); ++v) {
            // The search follows the header's visual order, so the current cell moves to the
            // leftmost shown column.
            const int coluna = m_ui->DBGrid1->horizontalHeader()->logicalIndex(v);
            if (!m_ui->DBGrid1->isColumnHidden(coluna)) {
                m_ui->DBGrid1->setCurrentIndex(m_modelo->index(atual.row(), coluna));
                break;
            }
        }
    }
    // The rows are shown from their first column, whatever an earlier search left scrolled.
    m_ui->DBGrid1->horizontalScrollBar()->setValue(0);
    // A successful search opens the details panel when it is hidden.
    if (m_ui->actDetalhes->text() == kMaisDetalhes)
        actDetalhesExecute();
    bordaFixa(false);
    m_ui->DBGrid1->setFocus();
}

void TFpesqPadrao::valorInvalido()
{
    MessageBox::Dialogo(this, QStringLiteral("Valor inválido!"), MessageBox::Tipo::Error, MessageBox::Ok);
    // FormActivate refills the list and selects its first entry again, so the chosen field is not
    // kept.
    FormActivate();
}

void TFpesqPadrao::actDetalhesExecute()
{
    const bool mostrar = m_ui->actDetalhes->text() == kMaisDetalhes;
    // Opening sets the height to 350, closing sets it to 178; the width is kept.
    dimensiona(width(), mostrar ? 350 : 178);
    m_ui->actDetalhes->setText(mostrar ? kMenosDetalhes : kMaisDetalhes);
}

bool TFpesqPadrao::perguntaVoltarAoInicio()
{
    return MessageBox::Dialogo(this, QStringLiteral("Não há mais registros. Deseja voltar ao início?"),
                               MessageBox::Tipo::Confirmation, MessageBox::Yes | MessageBox::No)
           == MessageBox::Yes;
}

void TFpesqPadrao::actLocalizarProximaExecute()
{
    if (!query->isOpen())
        return;
    // From the last row, next reaches eof and the user is asked whether to wrap; from eof the
    // question comes at once.
    if (!query->eof())
        query->next();
    if (query->eof() && perguntaVoltarAoInicio())
        query->first();
}

void TFpesqPadrao::actOKExecute()
{
    if (!query->isOpen() || query->isEmpty()) {
        MessageBox::Dialogo(this, QStringLiteral("Atenção! É necessário escolher um ítem."), MessageBox::Tipo::Warning,
                            MessageBox::Ok);
        FormActivate();
        return;
    }
    // The query stays on the chosen row for the caller to read.
    accept();
}

void TFpesqPadrao::actCancelarExecute()
{
    // Reopening with SQL gives the caller's query back its full statement.
    query->close();
    query->setSql(SQL);
    query->open();
    reject();
}

void TFpesqPadrao::bordaFixa(bool fixa)
{
    // While the window is locked, dimensiona resizes it with setFixedSize so it stays locked.
    m_bordaFixa = fixa;
    if (fixa) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TFpesqPadrao::dimensiona(int largura, int altura)
{
    if (m_bordaFixa)
        setFixedSize(largura, altura);
    else
        resize(largura, altura);
}

void AbrePesquisa(RecordSet *query, const QString &SQL, const QString &FromSQL, const QString &FieldsSQL,
                  const QString &WhereSQL, const QString &titulo, QWidget *parent)
{
    // The dialog lives on the stack and exec's result is dropped: the caller reads the outcome
    // from the query.
    TFpesqPadrao FpesqPadrao(query, SQL, FromSQL, FieldsSQL, WhereSQL, parent);
    // The given title is appended to the designed one.
    FpesqPadrao.setWindowTitle(FpesqPadrao.windowTitle() + QStringLiteral(" - ") + titulo);
    FpesqPadrao.exec();
}
