// What the cash paid to or received from a third-party account settles: the
// supplier of a fixed asset is paid for the assets it delivered, a staff
// advance is spent on the charges that justify it, a grant receivable brings
// the grant it was booked against, a partner repaid for an invoice he paid is
// paid for what the invoice was booked against.
//
// Posting hands over, entry by entry in date order, the lines of the accounts
// read so (talSettlements::reads): each line's cash (what the entry's
// treasury moved against it) and what it moved without cash, against the
// lines of the other side. Each account keeps, by side, what is still open on
// it: cash, and amounts booked against counterparts. A debit meets the
// credits still open and a credit the debits, in whichever order they come:
// first those lettered alike (a payment lettered to one invoice pays that
// invoice; one without lettering pays first the invoice still open for
// exactly its amount), then, for an amount booked against a counterpart, those booked
// against the same account (a credit note on the equipment a supplier
// delivered beside software) or the same kind of fixed asset (an advance on
// intangible assets, 251, deducted from the invoice goes with the software),
// then the rest, in proportion to their amounts. When cash meets an amount
// booked against a counterpart, that cash settled the counterpart, in the
// fiscal year of the later of the two (a supplier paid for the vehicle it
// delivered the year before; an advance paid, then justified by travel
// costs). Cash that meets
// nothing booked yet stays open (an advance not yet justified, a supplier
// paid beyond what it delivered), as does an opening balance, whose
// counterparts the book does not hold: the cash that settles it is read by
// the account itself; but what a supplier of fixed assets is owed at the
// opening was delivered: the opening's fixed assets of its kind.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "document/talGrandLivreData.h"

// The kind of fixed asset an account holds or an advance is paid on:
// intangible (21, 251), tangible (22 to 24, 252), financial (26, 27); 0 for
// any other account.
int talAssetKind(const wxString& number);

class talSettlements {
public:
    // The accounts whose cash is read as what they settle: the suppliers of
    // fixed assets (404, 481, 482) and the advances paid on fixed assets
    // (251, 252), the staff advances (4211), the State's receivables and
    // debts of every kind (449: grants and funds to receive), the other grant
    // receivables (473, 4582) and the accounts of the owner, the partners
    // and the group (46), whose money is read by what it was booked against.
    static bool reads(const wxString& number);

    // Forgets every account (a new posting run).
    void clear();
    // A fixed asset's opening balance (signed, debit positive), given before
    // the opening balances of the accounts read so: what a supplier of fixed
    // assets is owed at the opening is read as the assets of its kind.
    void openAsset(const wxString& number, double amount);
    // An opening balance of an account read so (debit: its side): open,
    // against no counterpart, but for what a supplier of fixed assets is
    // owed, booked against the opening's fixed assets of the supplier's kind
    // (of every kind for a supplier of none), in proportion to their balances.
    void open(const wxString& number, bool debit, double amount);

    // One line of an entry of fiscal year `year`: its account, its side, its
    // lettering (null: none), its cash and the amount it moved without cash.
    // Then, for each line of the other side, what that line moved without
    // cash (the line's share is spread over them in proportion). Account
    // numbers and letterings are one copy per text (talInternText).
    struct Counterpart {
        const wxString* number;
        double amount;
    };
    void post(std::size_t year, const wxString& number, bool debit, const wxString* letter, double cash,
              double withoutCash, const std::vector<Counterpart>& counterparts);

    // A list of counterparts to fill for post, kept from one entry to the next.
    std::vector<Counterpart>& counterparts() { return m_counterparts; }

    // Per fiscal year (talExoFirstDays' indexes), the cash settled: by account
    // (number) and counterpart, paid out (debit) and received (credit),
    // sorted by account, then counterpart.
    std::vector<std::vector<talCounterMove>> moves(std::size_t years) const;

private:
    // What is open on one side of an account: cash (no counterpart) or
    // amounts booked against a counterpart (none for an opening balance).
    struct Open {
        const wxString* counterpart = nullptr;
        const wxString* letter = nullptr;
        bool cash = false;
        double amount = 0.0;
        // The line (or opening balance) an amount booked comes from: its
        // invoice (0 for cash). An amount merged into an earlier one of the
        // same counterpart keeps the earlier one's.
        std::size_t origin = 0;
        // The record of what cash settled of it in year recordYear, once looked up.
        std::pair<double, double>* record = nullptr;
        std::size_t recordYear = 0;
    };
    struct Account {
        std::vector<Open> sides[2];  // 0 debit, 1 credit
    };
    // Meets `amount` of one side with what is open on the other, then keeps the rest open.
    void meet(std::size_t year, const wxString* number, Account& account, bool debit, Open item);
    // In which order an item meets what is open on the other side, 0 first:
    // lettered alike, or, for a payment without lettering, the first invoice
    // still open for exactly its amount (`invoice`, its origin; 0 none);
    // booked against the same account, against the same kind of fixed
    // asset, the rest.
    static constexpr int kRanks = 4;
    static int rank(const Open& item, const Open& open, std::size_t invoice);
    // The origin of the first invoice open on `other` for exactly `amount`; 0 none.
    static std::size_t invoiceOf(const std::vector<Open>& other, double amount);

    std::unordered_map<const wxString*, Account> m_accounts;
    std::vector<Counterpart> m_counterparts;
    // The opening's fixed assets by kind (talAssetKind), with their balances.
    std::vector<std::pair<const wxString*, double>> m_openingAssets[4];
    std::size_t m_origins = 0;
    struct Key {
        std::size_t year;
        const wxString* number;
        const wxString* counterpart;
        bool operator==(const Key& other) const
        {
            return year == other.year && number == other.number && counterpart == other.counterpart;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            const std::hash<const void*> hash;
            return (hash(key.number) * 31 + hash(key.counterpart)) * 31 + key.year;
        }
    };
    // Paid, received.
    std::unordered_map<Key, std::pair<double, double>, KeyHash> m_settled;
};
