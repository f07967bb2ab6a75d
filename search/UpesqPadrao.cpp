#include "UpesqPadrao.h"

#include "ComandoPesquisa.h"

#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "widgets/Centraliza.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/LarguraColunas.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kLargura = 528;
constexpr int kAlturaCabecalho = 157;
const QString kMaisDetalhes = QStringLiteral("Mais Detalhes >>>");
const QString kMenosDetalhes = QStringLiteral("Mais Detalhes <<<");

template <typename W>
W *nomeado(W *w, const char *nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLabel *rotulo(const QString &texto, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(texto, parent);
    label->move(x, y);
    return label;
}

QPushButton *botao(QAction *acao, QWidget *parent, const char *nome, int y)
{
    auto *b = nomeado(new QPushButton(acao->text(), parent), nome);
    b->setGeometry(344, y, 76, 25);
    b->setAutoDefault(false);
    b->setToolTip(acao->toolTip());
    QObject::connect(b, &QPushButton::clicked, acao, &QAction::trigger);
    QObject::connect(acao, &QAction::changed, b, [b, acao] {
        b->setEnabled(acao->isEnabled());
        b->setText(acao->text());
    });
    return b;
}

}  // namespace

TFpesqPadrao::TFpesqPadrao(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FpesqPadrao"));
    setWindowTitle(QStringLiteral("Localizar"));
    setFont(FonteDasJanelas(font()));
    setCursor(Qt::PointingHandCursor);

    auto acao = [this](const QString &texto, const char *nome) {
        auto *a = nomeado(new QAction(texto, this), nome);
        addAction(a);
        return a;
    };
    actLocalizar = acao(QStringLiteral("&Localizar"), "actLocalizar");
    actLocalizarProxima = acao(QStringLiteral("Proxima"), "actLocalizarProxima");
    actLocalizarProxima->setShortcut(Qt::Key_F3);
    actLocalizarProxima->setEnabled(false);
    actOK = acao(QStringLiteral("OK         "), "actOK");
    actCancelar = acao(QStringLiteral("&Cancelar"), "actCancelar");
    actDetalhes = acao(kMaisDetalhes, "actDetalhes");
    actDetalhes->setEnabled(false);
    connect(actLocalizar, &QAction::triggered, this, [this] { executaAcao(this, [this] { actLocalizarExecute(); }); });
    connect(actLocalizarProxima, &QAction::triggered, this,
            [this] { executaAcao(this, [this] { actLocalizarProximaExecute(); }); });
    connect(actOK, &QAction::triggered, this, [this] { executaAcao(this, [this] { actOKExecute(); }); });
    connect(actCancelar, &QAction::triggered, this, [this] { executaAcao(this, [this] { actCancelarExecute(); }); });
    connect(actDetalhes, &QAction::triggered, this, [this] { executaAcao(this, [this] { actDetalhesExecute(); }); });

    PanelCabecalho = nomeado(new QFrame(this), "PanelCabecalho");
    PanelCabecalho->setFixedHeight(kAlturaCabecalho);
    PanelCabecalho->setAutoFillBackground(true);
    QPalette prata = PanelCabecalho->palette();
    prata.setColor(QPalette::Window, QColor(192, 192, 192));
    // Disabled controls (the match type on a numeric field, the details
    // toggle before a search) stay readable on the grey: the style's own
    // disabled text is nearly that grey.
    for (QPalette::ColorRole texto : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        prata.setColor(QPalette::Disabled, texto, QColor(96, 96, 96));
    PanelCabecalho->setPalette(prata);

    rotulo(QStringLiteral("Localizar por:"), PanelCabecalho, 8, 6);
    ComboBox2 = nomeado(new QComboBox(PanelCabecalho), "ComboBox2");
    ComboBox2->setGeometry(8, 21, 160, 21);
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });

    rotulo(QStringLiteral("Valor para pesquisa:"), PanelCabecalho, 176, 6);
    Edit2 = nomeado(new QLineEdit(PanelCabecalho), "Edit2");
    Edit2->setGeometry(176, 21, 160, 21);

    RadioGroup1 = nomeado(new QGroupBox(QStringLiteral("Tipo"), PanelCabecalho), "RadioGroup1");
    RadioGroup1->setGeometry(8, 48, 160, 40);
    RadioExata = nomeado(new QRadioButton(QStringLiteral("Exata"), RadioGroup1), "RadioExata");
    RadioExata->move(10, 17);
    RadioAproximada = nomeado(new QRadioButton(QStringLiteral("Aproximada"), RadioGroup1), "RadioAproximada");
    RadioAproximada->move(72, 17);
    RadioAproximada->setChecked(true);

    Maiuscula = nomeado(new QCheckBox(QStringLiteral("Diferenciar Maiúsculas e Minúsculas"), PanelCabecalho),
                        "Maiuscula");
    Maiuscula->setGeometry(8, 96, 328, 20);

    btnLocalizar = botao(actLocalizar, PanelCabecalho, "btnLocalizar", 6);
    btnProxima = botao(actLocalizarProxima, PanelCabecalho, "btnProxima", 35);
    btnProxima->setEnabled(false);
    btnOK = botao(actOK, PanelCabecalho, "btnOK", 64);
    btnCancelar = botao(actCancelar, PanelCabecalho, "btnCancelar", 93);

    auto *faixa = nomeado(new QFrame(PanelCabecalho), "PanelDetalhes");
    faixa->setFrameShape(QFrame::Panel);
    faixa->setFrameShadow(QFrame::Sunken);
    faixa->setGeometry(0, 124, kLargura, 33);
    SpeedButton4 = nomeado(new QPushButton(actDetalhes->text(), faixa), "SpeedButton4");
    SpeedButton4->setGeometry(4, 5, 140, 23);
    SpeedButton4->setFlat(true);
    SpeedButton4->setAutoDefault(false);
    SpeedButton4->setFocusPolicy(Qt::NoFocus);
    SpeedButton4->setEnabled(false);
    connect(SpeedButton4, &QPushButton::clicked, actDetalhes, &QAction::trigger);
    connect(actDetalhes, &QAction::changed, SpeedButton4, [this] {
        SpeedButton4->setEnabled(actDetalhes->isEnabled());
        SpeedButton4->setText(actDetalhes->text());
    });

    DBGrid1 = nomeado(new QTableView(this), "DBGrid1");
    QFont pequena = font();
    pequena.setFamilies({QStringLiteral("Tahoma"), font().family()});
    pequena.setPointSize(7);
    DBGrid1->setFont(pequena);
    // Only what the window has below the header: nothing at the header's height.
    DBGrid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(pequena).height() + 4);
    DBGrid1->verticalHeader()->setMinimumWidth(12);
    connect(DBGrid1, &QTableView::doubleClicked, actOK, &QAction::trigger);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelCabecalho);
    layout->addWidget(DBGrid1, 1);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(kLargura, kAlturaCabecalho);
    // On the desktop's middle, not over the window that opened it.
    CentralizaNaTela(this);
    // The window sees every key before the focused control does.
    qApp->installEventFilter(this);
}

void TFpesqPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        executaAcao(this, [this] { FormActivate(); });
}

void TFpesqPadrao::FormActivate()
{
    if (!m_modelo) {
        m_modelo = new RecordSetModel(query, this);
        DBGrid1->setModel(m_modelo);
        m_modelo->follow(DBGrid1->selectionModel());
    }
    ComboBox2->clear();
    m_posicoes.clear();
    for (int i = 0; i < query->fieldCount(); ++i) {
        if (query->field(i)->Tag >= 2) {
            ComboBox2->addItem(query->field(i)->displayLabel());
            m_posicoes << i;
        }
    }
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    RadioGroup1->setEnabled(campoTexto());
    Edit2->setFocus();
}

int TFpesqPadrao::campoSelecionado() const
{
    const int entrada = ComboBox2->currentIndex();
    return entrada >= 0 && entrada < m_posicoes.size() ? m_posicoes.at(entrada) : -1;
}

bool TFpesqPadrao::campoTexto() const
{
    const int campo = campoSelecionado();
    return campo >= 0 && query->field(campo)->type() == FieldType::String;
}

void TFpesqPadrao::ComboBox2Change()
{
    Edit2->clear();
    Edit2->setFocus();
    RadioGroup1->setEnabled(campoTexto());
}

bool TFpesqPadrao::eventFilter(QObject *watched, QEvent *event)
{
    auto *alvo = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::KeyPress || !alvo || alvo->window() != this)
        return QDialog::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    if (tecla->key() == Qt::Key_Escape) {
        actCancelar->trigger();
        return true;
    }
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (watched == Edit2) {
        if (enter) {
            if (!Edit2->text().isEmpty())
                actLocalizar->trigger();
            return true;
        }
        // A number field takes digits only; editing keys and shortcuts pass.
        const int campo = campoSelecionado();
        const QString texto = tecla->text();
        if (campo >= 0 && query->field(campo)->isNumeric() && texto.size() == 1 && texto[0].isPrint()
            && !(texto[0] >= u'0' && texto[0] <= u'9'))
            return true;
    } else if (watched == DBGrid1 && enter && query->isOpen() && !query->isEmpty()) {
        actOK->trigger();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFpesqPadrao::actLocalizarExecute()
{
    if (Edit2->text().isEmpty() && RadioExata->isChecked()) {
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
    criterio.origem = field->origin.isEmpty() ? field->fieldName() : field->origin;
    criterio.tipo = field->type();
    criterio.exata = RadioExata->isChecked();
    criterio.diferenciaMaiusculas = Maiuscula->isChecked();
    criterio.valor = Edit2->text();
    try {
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
    if (query->isEmpty()) {
        bordaFixa(true);
        dimensiona(424, 158);
        actDetalhes->setText(kMaisDetalhes);
        actLocalizarProxima->setEnabled(false);
        actDetalhes->setEnabled(false);
        MessageBox::Dialogo(this, QStringLiteral("A pesquisa não encontrou ocorrências!"),
                            MessageBox::Tipo::Information, MessageBox::Ok);
        FormActivate();
        return;
    }
    actLocalizarProxima->setEnabled(true);
    actDetalhes->setEnabled(true);
    AjustaColunasAosCampos(DBGrid1, *query);
    for (int i = 0; i < query->fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, query->field(i)->Tag < 2);
    // The current cell on a shown column, so that the arrow keys move the row.
    const QModelIndex atual = DBGrid1->currentIndex();
    if (atual.isValid() && DBGrid1->isColumnHidden(atual.column())) {
        for (int v = 0; v < m_modelo->columnCount(); ++v) {
            const int coluna = DBGrid1->horizontalHeader()->logicalIndex(v);
            if (!DBGrid1->isColumnHidden(coluna)) {
                DBGrid1->setCurrentIndex(m_modelo->index(atual.row(), coluna));
                break;
            }
        }
    }
    // The rows are shown from their first column, whatever an earlier search left scrolled.
    DBGrid1->horizontalScrollBar()->setValue(0);
    if (actDetalhes->text() == kMaisDetalhes)
        actDetalhesExecute();
    bordaFixa(false);
    DBGrid1->setFocus();
}

void TFpesqPadrao::valorInvalido()
{
    MessageBox::Dialogo(this, QStringLiteral("Valor inválido!"), MessageBox::Tipo::Error, MessageBox::Ok);
    FormActivate();
}

void TFpesqPadrao::actDetalhesExecute()
{
    const bool mostrar = actDetalhes->text() == kMaisDetalhes;
    dimensiona(width(), mostrar ? 350 : 178);
    actDetalhes->setText(mostrar ? kMenosDetalhes : kMaisDetalhes);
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
    accept();
}

void TFpesqPadrao::actCancelarExecute()
{
    query->close();
    query->setSql(SQL);
    query->open();
    reject();
}

void TFpesqPadrao::bordaFixa(bool fixa)
{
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
    TFpesqPadrao FpesqPadrao(parent);
    FpesqPadrao.query = query;
    FpesqPadrao.SQL = SQL;
    FpesqPadrao.FromSQL = FromSQL;
    FpesqPadrao.FieldsSQL = FieldsSQL;
    FpesqPadrao.WhereSQL = WhereSQL;
    FpesqPadrao.setWindowTitle(FpesqPadrao.windowTitle() + QStringLiteral(" - ") + titulo);
    FpesqPadrao.exec();
}
