#pragma once

#include <QDateTimeEdit>
#include <QVariant>

// A date box with a calendar drop-down. It shows the date only but holds a
// date and a time of day: a changed day keeps the time it was given. An
// empty value shows a blank box.
class DBDateEdit : public QDateTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(QVariant valor READ valor WRITE setValor USER true)

public:
    explicit DBDateEdit(QWidget *parent = nullptr);

    QVariant valor() const;
    void setValor(const QVariant &value);

protected:
    // Tab leaves the box, as for any other control; the arrows move between
    // day, month and year.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
