/*
 * Formats a period's bounds as the document writes dates, and names the period by its last day's
 * month, adding the day range unless the period covers that whole month.
 */
#include "reports/talBalPeriod.h"

#include "core/talConversions.h"

talBalPeriod::talBalPeriod(const wxDateTime& minDate, const wxDateTime& maxDate) : m_min(minDate), m_max(maxDate) {}

wxString talBalPeriod::getMinDate() const
{
    return talDateToString(m_min);
}

wxString talBalPeriod::getMaxDate() const
{
    return talDateToString(m_max);
}

wxString talBalPeriod::getName() const
{
    if (!m_min.IsValid() || !m_max.IsValid())
        return wxString();
    // strftime's month name: the language of the process's locale.
    const wxString month = m_max.Format("%B");
    // Whole month means starting on day 1 and ending on the month's last day; a period from the
    // 1st to the 15th prints as the month's name followed by "( 1 - 15 )".
    const bool wholeMonth = m_min.GetDay() == 1 && m_max.GetDay() == wxDateTime::GetNumberOfDays(m_max.GetMonth(), m_max.GetYear());
    if (wholeMonth)
        return month;
    return wxString::Format("%s ( %d - %d )", month, m_min.GetDay(), m_max.GetDay());
}
