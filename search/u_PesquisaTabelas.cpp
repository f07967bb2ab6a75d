#include "u_PesquisaTabelas.h"

#include "LinhasPesquisaTabela.h"

#include "data/Errors.h"
#include "data/Field.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/UDm.h"
#include "widgets/FonteDasJanelas.h"
#include "widgets/Icones.h"
#include "widgets/LarguraColunas.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

qint64 TfrmPesquisaTabelas::CodigoEscolhido = 0;
QString TfrmPesquisaTabelas::NomeEscolhido;

namespace {

const QString kCampoDefaultInvalido = QStringLiteral("CAMPO DEFAULT INVÁLIDO NA PESQUISA. INFORME SUPORTE TECNICO");

QLabel *rotulo(const QString &texto, QWidget *parent, const char *name, int x, int y)
{
    auto *label = new QLabel(texto, parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QToolButton *botao(QAction *action, QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(geometry);
    return button;
}

QAction *acao(const QString &texto, const QIcon &icon, QObject *parent, const char *name)
{
    auto *action = new QAction(icon, texto, parent);
    action->setObjectName(QLatin1String(name));
    // The buttons show the caption as written, blanks included.
    action->setIconText(texto);
    return action;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TfrmPesquisaTabelas::TfrmPesquisaTabelas(RecordSet *modelo, const QString &tabela, const QString &campoChave,
                                         const QString &campoNome, const QString &campoDefault, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_modelo(modelo), m_tabela(tabela),
      m_campoChave(campoChave), m_campoNome(campoNome), m_campoDefault(campoDefault)
{
    setObjectName(QStringLiteral("frmPesquisaTabelas"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    setFixedSize(519, 304);
    setFont(FonteDasJanelas(font()));
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(120, 160, 200));
    setPalette(fundo);
    setAutoFillBackground(true);

    Pesquisar = acao(QStringLiteral("Pesquisar"), icone(Icone::Lupa), this, "Pesquisar");
    Escolher = acao(QStringLiteral("  &Escolher  "), icone(Icone::Ok), this, "Escolher");
    Cancelar = acao(QStringLiteral("&Cancelar"), icone(Icone::Cancelar), this, "Cancelar");
    Escolher->setEnabled(false);
    connect(Pesquisar, &QAction::triggered, this, &TfrmPesquisaTabelas::PesquisarExecute);
    connect(Escolher, &QAction::triggered, this, &TfrmPesquisaTabelas::EscolherExecute);
    connect(Cancelar, &QAction::triggered, this, &QDialog::reject);

    Label1 = rotulo(QStringLiteral("Pesquisar por:"), this, "Label1", 8, 6);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 21, 420, 21);
    connect(Edit1, &QLineEdit::textChanged, this, &TfrmPesquisaTabelas::Edit1Change);
    // Letters become capitals as they come in, pasted ones too.
    connect(Edit1, &QLineEdit::textEdited, Edit1, [this](const QString &text) {
        const QString capitais = text.toUpper();
        if (capitais == text)
            return;
        const int cursor = Edit1->cursorPosition();
        Edit1->setText(capitais);
        Edit1->setCursorPosition(cursor);
    });

    Label2 = rotulo(QStringLiteral("No Campo:"), this, "Label2", 8, 45);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 60, 420, 21);

    SpeedButton1 = botao(Pesquisar, this, "SpeedButton1", QRect(436, 60, 36, 28));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SpeedButton1->setIconSize(QSize(24, 24));

    Panel1 = new QLabel(QStringLiteral("Resultado da Pesquisa"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 92, 519, 24);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    arial.setBold(true);
    Panel1->setFont(arial);
    QPalette faixa = Panel1->palette();
    faixa.setColor(QPalette::Window, faixa.color(QPalette::Highlight));
    faixa.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(faixa);
    Panel1->setAutoFillBackground(true);

    QryPesquisaTabelas = new RecordSet(DM->Conexao, this);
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

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, 116, 519, 152);
    DBGrid1->setModel(dsPesquisaTabelas);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    dsPesquisaTabelas->follow(DBGrid1->selectionModel());
    connect(dsPesquisaTabelas, &QAbstractItemModel::modelReset, this, &TfrmPesquisaTabelas::ajustaColunas);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, Escolher, &QAction::trigger);

    ToolButtonEscolher = botao(Escolher, this, "ToolButtonEscolher", QRect(4, 272, 110, 28));
    ToolButtonEscolher->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButton2 = botao(Cancelar, this, "ToolButton2", QRect(118, 272, 96, 28));
    ToolButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // The window sees every key before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TfrmPesquisaTabelas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &TfrmPesquisaTabelas::FormActivate);
}

bool TfrmPesquisaTabelas::campoInteiro(int campo) const
{
    return campo >= 0 && campo < m_modelo->fieldCount() && m_modelo->field(campo)->type() == FieldType::Integer;
}

void TfrmPesquisaTabelas::FormActivate()
{
    Edit1->setText(campoInteiro(0) ? QStringLiteral("0") : QString());
    ComboBox1->clear();
    for (int i = 0; i < m_modelo->fieldCount(); ++i)
        ComboBox1->addItem(m_modelo->field(i)->displayLabel());
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setFocus();
    if (m_campoDefault.isEmpty())
        return;
    if (const Field *padrao = m_modelo->findField(m_campoDefault)) {
        ComboBox1->setCurrentIndex(padrao->index());
        Edit1->setFocus();
    } else if (!m_avisouCampoDefault) {
        m_avisouCampoDefault = true;
        MessageBox::Simples(this, kCampoDefaultInvalido);
        FormActivate();
    }
}

void TfrmPesquisaTabelas::Edit1Change(const QString &text)
{
    Pesquisar->setEnabled(!campoInteiro(0) || !text.isEmpty());
}

void TfrmPesquisaTabelas::mostraErro(const QString &texto)
{
    MessageBox::Erro(this, texto);
    FormActivate();
}

void TfrmPesquisaTabelas::PesquisarExecute()
{
    Escolher->setEnabled(true);
    try {
        const int campo = ComboBox1->currentIndex();
        if (campo < 0)
            throw ValidationError(QStringLiteral("Escolha o campo da pesquisa."));
        QStringList colunas;
        for (int i = 0; i < m_modelo->fieldCount(); ++i)
            colunas << m_modelo->field(i)->fieldName();
        const QStringList linhas = linhasPesquisaTabela(colunas, m_tabela, m_modelo->field(campo)->fieldName(),
                                                        campoInteiro(campo), Edit1->text());
        QryPesquisaTabelas->close();
        QryPesquisaTabelas->setSql(linhas.join(u'\n'));
        QryPesquisaTabelas->setSearch(
            buscaTabela(m_modelo->field(campo)->fieldName(), campoInteiro(campo), Edit1->text()));
        QryPesquisaTabelas->open();
        DBGrid1->setFocus();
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
        const Field *chave = QryPesquisaTabelas->fieldByName(m_campoChave);
        if (chave->isNull())
            return;
        const Field *nome = m_campoNome.isEmpty() ? nullptr : QryPesquisaTabelas->fieldByName(m_campoNome);
        CodigoEscolhido = chave->asInteger();
        if (nome)
            NomeEscolhido = nome->asString();
        accept();
    } catch (const AppError &e) {
        mostraErro(e.message());
    }
}

bool TfrmPesquisaTabelas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        Cancelar->trigger();
        return true;
    }
    if (watched == DBGrid1 && isEnter(key->key())) {
        Escolher->trigger();
        return true;
    }
    if (watched == Edit1) {
        if (isEnter(key->key()) && !Edit1->text().isEmpty()) {
            Pesquisar->trigger();
            return true;
        }
        // A number is typed in digits only.
        const QString text = key->text();
        if (campoInteiro(ComboBox1->currentIndex()) && !text.isEmpty() && text.at(0).isPrint()
            && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPesquisaTabelas::ajustaColunas()
{
    AjustaColunasAosCampos(DBGrid1, *QryPesquisaTabelas);
}

bool PesquisaTabela(qint64 &Codigo, QString &Nome, RecordSet *Modelo, const QString &Tabela, const QString &Titulo,
                    const QString &CampoChave, const QString &CampoNome, const QString &CampoDefault)
{
    TfrmPesquisaTabelas picker(Modelo, Tabela, CampoChave, CampoNome, CampoDefault);
    picker.setWindowTitle(picker.windowTitle() + QStringLiteral(" - ") + Titulo);
    if (picker.exec() != QDialog::Accepted)
        return false;
    Codigo = TfrmPesquisaTabelas::CodigoEscolhido;
    Nome = TfrmPesquisaTabelas::NomeEscolhido;
    return true;
}
