/*
 * Runs the operation and turns an AppError or std::exception escaping it into an error box;
 * anything else still propagates.
 */
#include "ExecutaAcao.h"

#include "MessageBox.h"

#include "data/Errors.h"

#include <QString>

void executaAcao(QWidget *parent, const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const AppError &error) {
        MessageBox::Erro(parent, error.message());
    } catch (const std::exception &error) {
        MessageBox::Erro(parent, QString::fromLocal8Bit(error.what()));
    }
}
