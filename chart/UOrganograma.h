#pragma once

#include <QDialog>

class Field;
class QAbstractItemModel;
class QFrame;
class QLabel;
class QStatusBar;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class RecordSet;
class TDM;

// The sector chart: above, the tree of the active sectors that belong to the
// organisation chart; below, the active sectors that do not. It only reads,
// on the main session, and is filled once when it is created.
class TFOrganograma : public QDialog
{
    Q_OBJECT

public:
    // Reads both lists; throws DbError with the server's message when it cannot.
    explicit TFOrganograma(TDM *dm, QWidget *parent = nullptr);
    ~TFOrganograma() override;

    QLabel *Image1;
    QLabel *Label1;
    QFrame *Panel1;
    QTreeWidget *Organograma;
    QLabel *Label2;
    QFrame *Panel2;
    QTableView *DBGrid1;
    QStatusBar *StatusBar1;

    RecordSet *qrySetoresOrganograma;
    Field *qrySetoresOrganogramaNIVEL, *qrySetoresOrganogramaDESCRICAO;
    RecordSet *qryOutrosSetores;
    QAbstractItemModel *dsOutrosSetores;

    static const QString kSetoresOrganogramaSql;
    static const QString kOutrosSetoresSql;

    void FormCreate();
    // A press of the right button over a node selects it; it reports
    // whether it took the press.
    bool OrganogramaMouseDown(Qt::MouseButton button, const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDM *const m_dm;

    void createLayout();
    void createQueries();
    void createGrid();
    void OrganogramaChange(QTreeWidgetItem *selecionado, QTreeWidgetItem *anterior);
};
