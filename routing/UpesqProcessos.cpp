#include "UpesqProcessos.h"

#include "BuscaProcesso.h"
#include "ControlesProcesso.h"
#include "ProcessosRepetidos.h"

#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/MessageBox.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

const QString TFpesqProcessos::kSetoresSql = QStringLiteral(
    "select setor_atual, data_setor from vorn_vw_tramitacoes where codprocesso = :codprocesso");
const QString TFpesqProcessos::kNaoEncontrado = QStringLiteral(
    "Processo não encontrado. Por favor, verifique o número digitado.");

namespace {

// Shows its column's values centred.
class CentredDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

// Outside measure with the usual sizeable frame (4-pixel borders, 19-pixel
// caption): 414 × 438.
constexpr QSize kClientSize(406, 411);
constexpr int kPainelDadosHeight = 181;
constexpr int kSetorWidth = 275;
constexpr int kCellPadding = 6;

}  // namespace

TFpesqProcessos::TFpesqProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_contexto(contexto)
{
    setObjectName(QStringLiteral("FpesqProcessos"));
    setWindowTitle(QStringLiteral("Movimentação de Processos"));
    setFont(FonteDasJanelas(font()));
    createControls();
    createQueries();
    resize(kClientSize);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFpesqProcessos::createControls()
{
    PainelDados = named(new QFrame(this), "PainelDados");
    PainelDados->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PainelDados->setFixedHeight(kPainelDadosHeight);

    const ControlesNumero numero = criaControlesNumero(PainelDados);
    Label1 = numero.Label1;
    Edit1 = numero.Edit1;
    SpeedButton10 = numero.SpeedButton10;
    Label2 = numero.Label2;
    Edit1->installEventFilter(this);
    connect(SpeedButton10, &QToolButton::clicked, this, &TFpesqProcessos::SpeedButton10Click);

    // Read-only: it shows the dossier's destination and takes no focus.
    DBRadioGroup1 = named(new QGroupBox(QStringLiteral("  Destino  "), PainelDados), "DBRadioGroup1");
    DBRadioGroup1->setGeometry(12, 81, 138, 69);
    DBRadioGroup1Itens = new QButtonGroup(DBRadioGroup1);
    DBRadioGroup1Itens->setExclusive(false);
    auto *itens = new QVBoxLayout(DBRadioGroup1);
    itens->setContentsMargins(8, 2, 4, 4);
    itens->setSpacing(0);
    const QString destinos[] = {QStringLiteral("Sede do Vorlane"), QStringLiteral("Caixa Escolar"),
                                QStringLiteral("Unidade de Orlim")};
    for (int valor = 0; valor < 3; ++valor) {
        auto *item = new QRadioButton(destinos[valor], DBRadioGroup1);
        item->setFocusPolicy(Qt::NoFocus);
        DBRadioGroup1Itens->addButton(item, valor);
        itens->addWidget(item);
    }

    const PainelProcesso painel = criaPainelProcesso(PainelDados, 162);
    Panel5 = painel.Panel5;
    Label5 = painel.Label5;
    DBEdit2 = painel.DBEdit2;
    Label6 = painel.Label6;
    DBMemo1 = painel.DBMemo1;

    PainelGrid = named(new QFrame(this), "PainelGrid");
    PainelGrid->setFrameStyle(QFrame::Panel | QFrame::Raised);
    DBGrid1 = named(new QTableView(PainelGrid), "DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    auto *grid = new QVBoxLayout(PainelGrid);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->addWidget(DBGrid1);

    // The data panel keeps its height; the grid takes what the window grows by.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PainelDados);
    layout->addWidget(PainelGrid, 1);

    setTabOrder(Edit1, DBEdit2);
    setTabOrder(DBEdit2, DBMemo1);
}

void TFpesqProcessos::createQueries()
{
    Session *conexao = m_dm->Conexao;

    m_busca = new BuscaProcesso(conexao, BuscaProcesso::Modo::NumeroCurto, this);
    qryDadosProcesso = m_busca->qryDadosProcesso;
    connect(qryDadosProcesso, &RecordSet::wasReset, this, &TFpesqProcessos::mostraDadosProcesso);
    connect(qryDadosProcesso, &RecordSet::currentRowChanged, this, &TFpesqProcessos::mostraDadosProcesso);
    // A click on an item puts the dossier's own value back.
    connect(DBRadioGroup1Itens, &QButtonGroup::buttonClicked, this, &TFpesqProcessos::mostraDadosProcesso);

    qrySetores = RecordSet::readOnly(conexao, "qrySetores", kSetoresSql, this);
    qrySetoresSETOR_ATUAL = qrySetores->addField(QStringLiteral("qrySetoresSETOR_ATUAL"), QStringLiteral("SETOR_ATUAL"),
                                                 FieldType::String, 70, true);
    qrySetoresSETOR_ATUAL->setDisplayLabel(QStringLiteral("Setor"));
    qrySetoresDATA_SETOR = qrySetores->addField(QStringLiteral("qrySetoresDATA_SETOR"), QStringLiteral("DATA_SETOR"),
                                                FieldType::DateTime);
    qrySetoresDATA_SETOR->setDisplayLabel(QStringLiteral("Data"));

    dsSetores = named(new RecordSetModel(qrySetores, this), "dsSetores");
    DBGrid1->setModel(dsSetores);
    DBGrid1->setItemDelegateForColumn(qrySetoresDATA_SETOR->index(), new CentredDelegate(DBGrid1));
    // The grid's columns exist only while the query is open: their widths
    // are kept here, so that a width the user gave a column outlasts the
    // next look-up. The date takes the width of a date and time in the
    // workstation's format.
    const QString widest = QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)),
                                                      QLocale::ShortFormat);
    m_larguras = {kSetorWidth, DBGrid1->fontMetrics().horizontalAdvance(widest) + 2 * kCellPadding};
    connect(dsSetores, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < dsSetores->columnCount(); ++column)
            DBGrid1->setColumnWidth(column, m_larguras.at(column));
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < dsSetores->columnCount())
            m_larguras[column] = width;
    });
}

bool TFpesqProcessos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        Edit1KeyPress(static_cast<QKeyEvent *>(event));
    // Every key, Enter included, goes on to the box.
    return QDialog::eventFilter(watched, event);
}

void TFpesqProcessos::Edit1KeyPress(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        SpeedButton10Click();
}

void TFpesqProcessos::SpeedButton10Click()
{
    executaAcao(this, [this] { lookUp(); });
}

void TFpesqProcessos::lookUp()
{
    qrySetores->close();
    if (!m_busca->localiza(Edit1->text())) {
        naoEncontrado();
        return;
    }
    // Several units gave the number: the user says which dossier is meant.
    if (!EscolheProcessoRepetido(qryDadosProcesso, m_busca->condicao(), m_busca->valores(), m_contexto.CodUnidade,
                                 this)) {
        qryDadosProcesso->close();
        Edit1->setFocus();
        return;
    }
    qrySetores->setParam(QStringLiteral("codprocesso"), m_busca->CODPROCESSO->asFloat());
    qrySetores->open();
}

void TFpesqProcessos::naoEncontrado()
{
    MessageBox::Dialogo(this, kNaoEncontrado, MessageBox::Tipo::Warning, MessageBox::Ok);
    Edit1->setFocus();
}

void TFpesqProcessos::mostraDadosProcesso()
{
    const bool found = qryDadosProcesso->isOpen() && !qryDadosProcesso->isEmpty();
    // Set only when it changes: the line keeps showing its text from its beginning.
    const QString interessado = found ? m_busca->NOMEINTERESSADO->asString().toUpper() : QString();
    if (DBEdit2->text() != interessado)
        DBEdit2->setText(interessado);
    DBMemo1->setPlainText(found ? m_busca->ASSUNTO->asString() : QString());
    // No item is marked for a value other than the three, nor when nothing was found.
    const bool destino = found && !m_busca->DESTINO->isNull();
    for (QAbstractButton *item : DBRadioGroup1Itens->buttons())
        item->setChecked(destino && m_busca->DESTINO->asFloat() == DBRadioGroup1Itens->id(item));
}
