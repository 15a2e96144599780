// Applying the working period chosen in the period toolbar. A change that is
// refused leaves the program-wide period and both date fields as they were,
// whichever field was edited.
#pragma once

class talPeriodHost;

class talPeriodRules {
public:
    // Applies the end-date field (and takes the start-date field over):
    // computes the fiscal years again, marks the ledger for posting and tells
    // the page shown. Returns true when the period was applied.
    static bool applyLimitDate(talPeriodHost& host);

    // Applies the start-date field; only the page shown is told. Returns true
    // when the period was applied.
    static bool applyStartDate(talPeriodHost& host);
};
