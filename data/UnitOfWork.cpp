/*
 * Keeps one window's begin and end calls paired on the session. The open flag is cleared before
 * the session is told, so a throwing end still leaves the unit closed. release only counts an
 * inner unit down.
 */
#include "UnitOfWork.h"

#include "Errors.h"
#include "Session.h"

UnitOfWork::~UnitOfWork()
{
    try {
        release();
    } catch (const AppError &) {
        // The session is going away with the window; nothing is left to undo.
    }
}

void UnitOfWork::begin()
{
    if (m_open)
        throw UsageError(QStringLiteral("A unidade de trabalho já está aberta"));
    m_session->beginUnit();
    m_open = true;
}

void UnitOfWork::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_session->endUnitCommit();
}

void UnitOfWork::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_session->endUnitRollback();
}

void UnitOfWork::release()
{
    if (!m_open)
        return;
    // A level above one means an enclosing unit is still open.
    if (m_session->NivelTransacao() > 1) {
        m_open = false;
        m_session->leaveUnit();
    } else {
        rollback();
    }
}
