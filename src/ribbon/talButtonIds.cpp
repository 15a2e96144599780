/*
 * Hands out ids from the shared counter, remembering the first and last taken, so release rewinds
 * only when nothing newer was taken.
 */
#include "ribbon/talButtonIds.h"

#include "core/talGlobals.h"

int talButtonIds::take()
{
    if (talNextButtonId >= talLastButtonId)
        return 0;
    m_last = ++talNextButtonId;
    if (m_first == 0)
        m_first = m_last;
    return static_cast<int>(m_last);
}

void talButtonIds::release()
{
    if (m_first != 0 && talNextButtonId == m_last)
        talNextButtonId = m_first - 1;
    m_first = m_last = 0;
}
