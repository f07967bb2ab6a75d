/*
 * Sends the command's statement and named parameters to its session to run.
 */
#include "SqlCommand.h"

#include "Session.h"

int SqlCommand::execSQL()
{
    return m_session->execute(m_sql, m_params);
}
