#include "UOrganograma.h"
#include "ui_Organograma.h"

#include "UFuncoesTreeView.h"

#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/UDm.h"
#include "widgets/FonteDasJanelas.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>

const QString TFOrganograma::kSetoresOrganogramaSql = QStringLiteral(
    "select CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, DATAEXCLUSAO, SITUACAO,PERTENCE, "
    "NIVEL,RAMAL,SALA,EMAIL from VORN_SETORES where SITUACAO = 'ATIVO' and PERTENCE = 'SIM' order by NIVEL");

const QString TFOrganograma::kOutrosSetoresSql = QStringLiteral(
    "select CODSETOR, IDENTSETOR, DESCRICAO, DATAINCLUSAO, DATAEXCLUSAO, SITUACAO,PERTENCE, "
    "NIVEL,RAMAL,SALA,EMAIL from VORN_SETORES where SITUACAO = 'ATIVO' and PERTENCE = 'NAO' order by DESCRICAO");

namespace {

// Columns of the grid: result column, title, width (0: the field's default), centred.
struct Coluna
{
    int campo;
    const char *titulo;
    int largura;
    bool centrada;
};
const Coluna kColunas[] = {
    {1, "Ident. Setor", 0, false}, {2, "Descrição", 300, false}, {8, "Ramal", 40, true},
    {9, "Sala", 40, true},         {10, "Email", 140, false},
};

// The eleven columns of a sector row as both queries declare them.
void declaraSetores(RecordSet *q, const QString &prefixo)
{
    const struct
    {
        const char *coluna;
        FieldType tipo;
        int tamanho;
        bool obrigatorio;
    } campos[] = {
        {"CODSETOR", FieldType::Float, 0, true},         {"IDENTSETOR", FieldType::String, 10, true},
        {"DESCRICAO", FieldType::String, 70, true},      {"DATAINCLUSAO", FieldType::DateTime, 0, true},
        {"DATAEXCLUSAO", FieldType::DateTime, 0, false}, {"SITUACAO", FieldType::String, 7, true},
        {"PERTENCE", FieldType::String, 3, true},        {"NIVEL", FieldType::String, 15, false},
        {"RAMAL", FieldType::String, 16, false},         {"SALA", FieldType::String, 16, false},
        {"EMAIL", FieldType::String, 40, false},
    };
    for (const auto &c : campos)
        q->addField(prefixo + QLatin1String(c.coluna), QLatin1String(c.coluna), c.tipo, c.tamanho, c.obrigatorio);
}

// Centres the title and the values of the grid's centred columns.
class AlinhamentoDasColunas : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && centrada(index.column()))
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return int((centrada(section) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    static bool centrada(int coluna)
    {
        for (const Coluna &c : kColunas)
            if (c.campo == coluna)
                return c.centrada;
        return false;
    }
};

// The banner across the top: the window's subject over a blue band, with a
// small chart of boxes on the right.
QPixmap banner()
{
    QPixmap pixmap(620, 49);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 620, 0);
    fundo.setColorAt(0, QColor(16, 52, 104));
    fundo.setColorAt(1, QColor(92, 140, 196));
    p.fillRect(pixmap.rect(), fundo);
    p.fillRect(QRect(0, 46, 620, 3), QColor(232, 176, 48));

    QFont titulo(QStringLiteral("Sans Serif"));
    titulo.setPixelSize(20);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRect(19, 2, 440, 44), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Setores do Vorlane"));
    p.setPen(Qt::white);
    p.drawText(QRect(18, 1, 440, 44), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Setores do Vorlane"));

    // One box above three, joined by lines.
    const QColor caixa(255, 255, 255, 230);
    p.setPen(QPen(caixa, 1.5));
    p.drawLine(QPointF(560, 15), QPointF(560, 23));
    p.drawLine(QPointF(526, 23), QPointF(594, 23));
    for (int x : {526, 560, 594})
        p.drawLine(QPointF(x, 23), QPointF(x, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 176, 48));
    p.drawRoundedRect(QRectF(548, 5, 24, 10), 2, 2);
    p.setBrush(caixa);
    for (int x : {526, 560, 594})
        p.drawRoundedRect(QRectF(x - 12, 29, 24, 10), 2, 2);
    return pixmap;
}

}  // namespace

TFOrganograma::TFOrganograma(TDM *dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dm(dm),
      m_ui(std::make_unique<Ui::FOrganograma>())
{
    setFont(FonteDasJanelas(font()));
    createLayout();
    createQueries();
    createGrid();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TFOrganograma::~TFOrganograma() = default;

void TFOrganograma::createLayout()
{
    m_ui->setupUi(this);
    setFixedSize(size());
    m_ui->Image1->setPixmap(banner());
    for (QLabel *titulo : {m_ui->Label1, m_ui->Label2})
        titulo->adjustSize();

    QPalette branca = m_ui->Organograma->palette();
    branca.setColor(QPalette::Base, Qt::white);
    // The selection looks the same whether or not the tree has the focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        branca.setColor(QPalette::Inactive, role, branca.color(QPalette::Active, role));
    m_ui->Organograma->setPalette(branca);
    connect(m_ui->Organograma, &QTreeWidget::currentItemChanged, this, &TFOrganograma::OrganogramaChange);
    m_ui->Organograma->viewport()->installEventFilter(this);
    m_ui->DBGrid1->verticalHeader()->setDefaultSectionSize(m_ui->DBGrid1->fontMetrics().height() + 4);
}

void TFOrganograma::createQueries()
{
    qrySetoresOrganograma = new RecordSet(m_dm->Conexao, this);
    qrySetoresOrganograma->setObjectName(QStringLiteral("qrySetoresOrganograma"));
    qrySetoresOrganograma->setSql(kSetoresOrganogramaSql);
    qrySetoresOrganograma->setReadOnly(true);
    declaraSetores(qrySetoresOrganograma, QStringLiteral("qrySetoresOrganograma"));
    qrySetoresOrganogramaNIVEL = qrySetoresOrganograma->fieldByName(QStringLiteral("NIVEL"));
    qrySetoresOrganogramaDESCRICAO = qrySetoresOrganograma->fieldByName(QStringLiteral("DESCRICAO"));

    qryOutrosSetores = new RecordSet(m_dm->Conexao, this);
    qryOutrosSetores->setObjectName(QStringLiteral("qryOutrosSetores"));
    qryOutrosSetores->setSql(kOutrosSetoresSql);
    qryOutrosSetores->setReadOnly(true);
    declaraSetores(qryOutrosSetores, QStringLiteral("qryOutrosSetores"));
    for (const Coluna &c : kColunas)
        qryOutrosSetores->field(c.campo)->setDisplayLabel(QString::fromUtf8(c.titulo));
}

void TFOrganograma::createGrid()
{
    auto *alinhamento = new AlinhamentoDasColunas(this);
    alinhamento->setSourceModel(new RecordSetModel(qryOutrosSetores, this));
    dsOutrosSetores = alinhamento;
    dsOutrosSetores->setObjectName(QStringLiteral("dsOutrosSetores"));
    m_ui->DBGrid1->setModel(dsOutrosSetores);
}

void TFOrganograma::FormCreate()
{
    // The chart's sectors and the list of the others need nothing from each
    // other: they are read in one round trip.
    qrySetoresOrganograma->close();
    qryOutrosSetores->close();
    RecordSet::openTogether({qrySetoresOrganograma, qryOutrosSetores});
    MontaOrganograma(m_ui->Organograma, qrySetoresOrganograma, QStringLiteral("NIVEL"), QStringLiteral("0. nada"),
                     QStringLiteral("DESCRICAO"));

    // Only the five columns show; a width of 0 is the field's default: its
    // size in digits, or its title when wider.
    for (int campo = 0; campo < qryOutrosSetores->fieldCount(); ++campo)
        m_ui->DBGrid1->setColumnHidden(campo, true);
    const QFontMetrics medida(m_ui->DBGrid1->font());
    for (const Coluna &c : kColunas) {
        const Field *f = qryOutrosSetores->field(c.campo);
        const int padrao = qMax(medida.horizontalAdvance(u'0') * f->size(), medida.horizontalAdvance(f->displayLabel()))
                           + 4;
        m_ui->DBGrid1->setColumnHidden(c.campo, false);
        m_ui->DBGrid1->setColumnWidth(c.campo, c.largura > 0 ? c.largura : padrao);
    }
}

void TFOrganograma::OrganogramaChange(QTreeWidgetItem *selecionado, QTreeWidgetItem *anterior)
{
    // The node selected before collapses, unless it holds the new one: that
    // would hide the node just selected.
    if (anterior) {
        bool contem = false;
        for (QTreeWidgetItem *acima = selecionado; acima && !contem; acima = acima->parent())
            contem = acima == anterior;
        if (!contem)
            anterior->setExpanded(false);
    }
    if (selecionado)
        selecionado->setExpanded(true);
}

bool TFOrganograma::OrganogramaMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return false;
    if (QTreeWidgetItem *no = m_ui->Organograma->itemAt(pos))
        m_ui->Organograma->setCurrentItem(no);
    return true;
}

bool TFOrganograma::eventFilter(QObject *watched, QEvent *event)
{
    // Only the left and right buttons act on the chart.
    if (watched == m_ui->Organograma->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
            || event->type() == QEvent::MouseButtonRelease)) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return true;
    }
    if (watched == m_ui->Organograma->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (OrganogramaMouseDown(mouse->button(), mouse->position().toPoint()))
            return true;
        // A left press on a node selects that node here: selecting it closes
        // the node selected before, which moves the rows up under the
        // pointer, and the view would then select what lies there instead.
        QTreeWidgetItem *no = m_ui->Organograma->itemAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && no
            && m_ui->Organograma->visualItemRect(no).contains(mouse->position().toPoint())) {
            m_ui->Organograma->setFocus(Qt::MouseFocusReason);
            m_ui->Organograma->setCurrentItem(no);
            return true;
        }
    }
    // A press opens the node pressed and closes the one before, which moves
    // the rows under the pointer: moving with the button held must not then
    // select whatever node has come under it.
    if (watched == m_ui->Organograma->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
        return true;
    return QDialog::eventFilter(watched, event);
}
