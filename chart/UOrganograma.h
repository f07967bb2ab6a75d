#pragma once

#include <QDialog>
#include <memory>

class Field;
class QAbstractItemModel;
class QTreeWidgetItem;
class RecordSet;
class TDM;

namespace Ui {
class FOrganograma;
}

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

    static const QString kSetoresOrganogramaSql;
    static const QString kOutrosSetoresSql;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLayout();
    void createQueries();
    void createGrid();
    void FormCreate();
    // A press of the right button over a node selects it; it reports
    // whether it took the press.
    bool OrganogramaMouseDown(Qt::MouseButton button, const QPoint &pos);
    void OrganogramaChange(QTreeWidgetItem *selecionado, QTreeWidgetItem *anterior);

    TDM *const m_dm;
    std::unique_ptr<Ui::FOrganograma> m_ui;
    RecordSet *qrySetoresOrganograma;
    Field *qrySetoresOrganogramaNIVEL, *qrySetoresOrganogramaDESCRICAO;
    RecordSet *qryOutrosSetores;
    QAbstractItemModel *dsOutrosSetores;
};
