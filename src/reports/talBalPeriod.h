// One period of the aged balance: a calendar month of the working period (the
// first and the last may be partial), with the movements of the shown accounts
// in it.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class talBalPeriod {
public:
    // The period's first instant and last instant.
    talBalPeriod(const wxDateTime& minDate, const wxDateTime& maxDate);
    talBalPeriod(const talBalPeriod& other) = default;
    talBalPeriod& operator=(const talBalPeriod& other) = default;
    virtual ~talBalPeriod() = default;

    // The dates as the document writes them (talDateToString).
    wxString getMinDate() const;
    wxString getMaxDate() const;
    const wxDateTime& minDate() const { return m_min; }
    const wxDateTime& maxDate() const { return m_max; }
    // The month's full name in the locale's language; with " ( first - last )"
    // (days of the month) unless the period is the whole month.
    wxString getName() const;

    void addDebit(double amount) { m_debit += amount; }
    void addCredit(double amount) { m_credit += amount; }
    double getTotalDebitAsDouble() const { return m_debit; }
    double getTotalCreditAsDouble() const { return m_credit; }

private:
    wxDateTime m_min;
    wxDateTime m_max;
    double m_debit = 0.0;
    double m_credit = 0.0;
};
