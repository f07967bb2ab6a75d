#include "UpesqProcessos.h"
#include "ui_PesqProcessos.h"

#include "BuscaProcesso.h"
#include "ControlesProcesso.h"
#include "ProcessosRepetidos.h"

#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/ExecutaAcao.h"
#include "widgets/Icones.h"
#include "widgets/MessageBox.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QStyledItemDelegate>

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

constexpr int kSetorWidth = 275;
constexpr int kCellPadding = 6;

}  // namespace

TFpesqProcessos::TFpesqProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_contexto(contexto)
{
    setObjectName(QStringLiteral("FpesqProcessos"));
    setFont(FonteDasJanelas(font()));
    createControls();
    createQueries();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFpesqProcessos::~TFpesqProcessos() = default;

void TFpesqProcessos::createControls()
{
    // The form's size is the client area's; outside, with the usual sizeable
    // frame (4-pixel borders, 19-pixel caption): 414 × 438. The data panel
    // keeps its height; the grid takes what the window grows by.
    m_ui = std::make_unique<Ui::FpesqProcessos>();
    m_ui->setupUi(this);
    const Ui::FpesqProcessos &ui = *m_ui;
    ui.Edit1->installEventFilter(this);
    ui.SpeedButton10->setIcon(icone(Icone::Lupa));
    connect(ui.SpeedButton10, &QToolButton::clicked, this, &TFpesqProcessos::SpeedButton10Click);

    // Read-only: it shows the dossier's destination and takes no focus. The
    // id of each item is the value of DESTINO it stands for.
    const QList<QAbstractButton *> destinos = {ui.DestinoSede, ui.DestinoCaixaEscolar, ui.DestinoOrlim};
    for (int valor = 0; valor < destinos.size(); ++valor)
        ui.DBRadioGroup1Itens->setId(destinos.at(valor), valor);

    campoMaiusculo(ui.DBEdit2);
    ui.DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui.DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void TFpesqProcessos::createQueries()
{
    Session *conexao = m_dm->Conexao;

    m_busca = new BuscaProcesso(conexao, BuscaProcesso::Modo::NumeroCurto, this);
    qryDadosProcesso = m_busca->qryDadosProcesso;
    connect(qryDadosProcesso, &RecordSet::wasReset, this, &TFpesqProcessos::mostraDadosProcesso);
    connect(qryDadosProcesso, &RecordSet::currentRowChanged, this, &TFpesqProcessos::mostraDadosProcesso);
    // A click on an item puts the dossier's own value back.
    connect(m_ui->DBRadioGroup1Itens, &QButtonGroup::buttonClicked, this, &TFpesqProcessos::mostraDadosProcesso);

    qrySetores = RecordSet::readOnly(conexao, "qrySetores", kSetoresSql, this);
    qrySetoresSETOR_ATUAL = qrySetores->addField(QStringLiteral("qrySetoresSETOR_ATUAL"), QStringLiteral("SETOR_ATUAL"),
                                                 FieldType::String, 70, true);
    qrySetoresSETOR_ATUAL->setDisplayLabel(QStringLiteral("Setor"));
    qrySetoresDATA_SETOR = qrySetores->addField(QStringLiteral("qrySetoresDATA_SETOR"), QStringLiteral("DATA_SETOR"),
                                                FieldType::DateTime);
    qrySetoresDATA_SETOR->setDisplayLabel(QStringLiteral("Data"));

    dsSetores = named(new RecordSetModel(qrySetores, this), "dsSetores");
    m_ui->DBGrid1->setModel(dsSetores);
    m_ui->DBGrid1->setItemDelegateForColumn(qrySetoresDATA_SETOR->index(), new CentredDelegate(m_ui->DBGrid1));
    // The grid's columns exist only while the query is open: their widths
    // are kept here, so that a width the user gave a column outlasts the
    // next look-up. The date takes the width of a date and time in the
    // workstation's format.
    const QString widest = QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)),
                                                      QLocale::ShortFormat);
    m_larguras = {kSetorWidth, m_ui->DBGrid1->fontMetrics().horizontalAdvance(widest) + 2 * kCellPadding};
    connect(dsSetores, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < dsSetores->columnCount(); ++column)
            m_ui->DBGrid1->setColumnWidth(column, m_larguras.at(column));
    });
    connect(m_ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < dsSetores->columnCount())
            m_larguras[column] = width;
    });
}

bool TFpesqProcessos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->Edit1 && event->type() == QEvent::KeyPress)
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

void TFpesqProcessos::mostraProcesso(const QString &numero)
{
    m_ui->Edit1->setText(numero);
    SpeedButton10Click();
}

void TFpesqProcessos::lookUp()
{
    qrySetores->close();
    if (!m_busca->localiza(m_ui->Edit1->text())) {
        naoEncontrado();
        return;
    }
    // Several units gave the number: the user says which dossier is meant.
    if (!EscolheProcessoRepetido(qryDadosProcesso, m_busca->condicao(), m_busca->valores(), m_contexto.CodUnidade,
                                 this)) {
        qryDadosProcesso->close();
        m_ui->Edit1->setFocus();
        return;
    }
    qrySetores->setParam(QStringLiteral("codprocesso"), m_busca->CODPROCESSO->asFloat());
    qrySetores->open();
}

void TFpesqProcessos::naoEncontrado()
{
    MessageBox::Dialogo(this, kNaoEncontrado, MessageBox::Tipo::Warning, MessageBox::Ok);
    m_ui->Edit1->setFocus();
}

void TFpesqProcessos::mostraDadosProcesso()
{
    const bool found = qryDadosProcesso->isOpen() && !qryDadosProcesso->isEmpty();
    // Set only when it changes: the line keeps showing its text from its beginning.
    const QString interessado = found ? m_busca->NOMEINTERESSADO->asString().toUpper() : QString();
    if (m_ui->DBEdit2->text() != interessado)
        m_ui->DBEdit2->setText(interessado);
    m_ui->DBMemo1->setPlainText(found ? m_busca->ASSUNTO->asString() : QString());
    // No item is marked for a value other than the three, nor when nothing was found.
    const bool destino = found && !m_busca->DESTINO->isNull();
    for (QAbstractButton *item : m_ui->DBRadioGroup1Itens->buttons())
        item->setChecked(destino && m_busca->DESTINO->asFloat() == m_ui->DBRadioGroup1Itens->id(item));
}
