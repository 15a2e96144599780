// The rules every part of the accounting model shares: how a stored amount text is
// read, when a signed sum counts as zero, and how dates (set or not) are ordered.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include <wx/datetime.h>
#include <wx/string.h>

// True, with the value, when the text is a plain C-notation number (or empty: 0).
// Such texts read the same under every locale and never raise a message.
bool talReadPlainAmount(const wxString& text, double& value);

// The same on UTF-8 bytes.
bool talReadPlainAmount(const char* text, std::size_t length, double& value);

// A stored amount text as a number: exactly talDoubleFromCLocale (the empty text
// is 0; a text that does not read is reported by it). Plain C notation, which is
// what documents hold, is read here directly: entries are summed many times over
// and the general reader is built for typed text, not for speed.
double talReadAmount(const wxString& text);

// The same on UTF-8 bytes of a document being read.
double talReadAmount(const char* text, std::size_t length);

// The most decimals a double holds of an amount (15 significant digits): no
// precision goes further.
constexpr int talMostDecimals = 15;

// An exact sum of amounts: each amount counts as the decimal number it was
// written as (the shortest decimal that reads back as the same double, which for
// every text of at most 15 significant digits is the text's own number), and the
// sum is a whole number of units of the finest decimal met. So 0.1 + 0.2 - 0.3
// is zero and 100 - 100.01 is not, whatever the document's precision. An amount
// that is not finite, of 10^20 or more, or finer than 10^-40 leaves the decimals:
// the sum goes on in doubles from the exact sum so far, zero only when exactly 0.
class talExactSum {
public:
    void add(double amount);
    void subtract(double amount) { add(-amount); }
    // Another sum added or taken away.
    void add(const talExactSum& other) { combine(other, false); }
    void subtract(const talExactSum& other) { combine(other, true); }
    // The same for an amount whose text is at hand (the UTF-8 a line holds), read
    // as the amount: a plain decimal text is taken digit by digit, any other
    // through its amount. negate: the amount counts negative (a credit).
    void add(std::string_view text, double amount, bool negate);
    bool isZero() const;
    // The finest decimal of the amounts added (0: whole amounts only);
    // talMostDecimals once the sum left the decimals.
    int decimals() const { return m_exact ? m_scale : talMostDecimals; }
    // -1, 0 or 1.
    int sign() const;
    // The sum in C notation, every digit of it ("1456.12", "-0.12"); "%.15g" of
    // the doubles' sum when it left the decimals.
    wxString text() const;
    // The sum as the nearest double (the doubles' sum when it left the decimals):
    // what the balance queries answer, so that no rounding of the amounts added
    // before shows in it.
    double value() const;
    // The same without its sign.
    wxString magnitudeText() const;

private:
    __extension__ typedef __int128 Units;
    // units / 10^scale added to the sum (it leaves the decimals when too large;
    // amount is the same as a double).
    void addUnits(Units units, int scale, double amount);
    void combine(const talExactSum& other, bool negate);
    // From now on the sum of doubles, starting from the exact sum so far.
    void leaveDecimals(double amount);
    Units m_units = 0;   // the sum in units of 10^-m_scale
    int m_scale = 0;
    bool m_exact = true;
    double m_double = 0.0;   // the sum once it left the decimals
};

// An entry, a voucher or a balance is balanced when its exact sum is zero.
inline bool talIsBalancedSum(const talExactSum& sum) { return sum.isZero(); }

// The decimals the book's amounts hold: the finest decimal of the amounts the
// last posting run read (its opening balances, then each entry it posted, as it
// posts them), at most talMostDecimals; talMostDecimals before any run. Every
// sum of the book's amounts is a whole number of units of that decimal.
int talHeldDecimals();
// The posting run's record of it: a run starts from nothing (whole amounts) and
// meets the decimals of every amount it reads. A new ledger forgets it.
void talStartHeldDecimals();
void talMeetHeldDecimals(int decimals);
void talForgetHeldDecimals();

// The decimals sums of the book are told apart and rounded at: those its
// amounts hold, and no more than talPrecisionDecimale (finer amounts show
// rounded), nor than talMostDecimals. Adding thousands of doubles leaves a
// difference of 10^-9 on a total of millions: it is nil at every precision,
// since the amounts summed have no such decimal.
int talUnitDecimals();

// For what is shown, not for what balances: true when the amount rounds to zero
// at talUnitDecimals decimals (a balance of 1e-12 left by adding doubles
// shows as nil). Not a number is never nil.
bool talIsNilAtPrecision(double amount);
// The amount rounded, half away from zero, to talUnitDecimals decimals: a
// share of an amount spread over several lines is a whole number of the book's
// units, as every amount it holds.
double talRoundAtPrecision(double amount);
// A sum of the book's amounts added as doubles, given back as their exact sum:
// rounded to the decimals the amounts hold (talHeldDecimals), so that no digit
// the doubles made up (4172447.27999999 for 4172447.28) is printed or compared.
double talBookSum(double sum);

// An amount spread over parts in proportion to their weights (a payment over
// the lines it settles), each share a whole number of the book's units: the
// running sum of the weights gives the running sum of the shares, rounded, so
// that no share is negative and the last takes what the others leave.
class talProportionalShares {
public:
    talProportionalShares(double amount, double totalWeight) : m_amount(amount), m_total(totalWeight) {}
    double next(double weight, bool last)
    {
        m_weights += weight;
        const double upTo = last ? m_amount : talRoundAtPrecision(m_amount * (m_weights / m_total));
        const double share = upTo - m_given;
        m_given = upTo;
        return share;
    }

private:
    double m_amount;
    double m_total;
    double m_weights = 0.0;
    double m_given = 0.0;
};

// What a user typed, or a file gave, for an amount: read once here for every
// place an amount comes in (the voucher form, the journal page, the opening
// balance, the imports).
struct talEnteredAmount {
    enum class Kind { blank, number, refused };
    // Why it was refused.
    enum class Refusal { none, unreadable, outOfBounds, finerThanDocument, ambiguous };
    Kind kind = Kind::blank;
    Refusal why = Refusal::none;
    double value = 0.0;
    // A number: its C-notation text, as documents store amounts ("%.15g").
    wxString text;
    // Refused: why, naming what was given ("montant « 12,5 » : ...").
    wxString refusal;

    bool isBlank() const { return kind == Kind::blank; }
    bool isNumber() const { return kind == Kind::number; }
    bool isRefused() const { return kind == Kind::refused; }
    // The refusal as a sentence for a message box.
    wxString message() const;
};

// C or French notation: blanks of every kind and the locale's thousands
// separator anywhere, a point or a comma before the decimals, an optional sign
// and exponent. Blank: nothing but blanks. Refused: what does not read whole as
// a number; a value of 10^15 or more, or of more than 15 significant digits
// (amounts are stored and printed exactly within those bounds, not beyond); a
// non-zero digit beyond `decimals` decimals (talPrecisionDecimale when -1;
// trailing zeros are fine: 12 500,00 in a book without decimals); and, in a
// book of fewer than three decimals, one to three digits then a point or a
// comma and three digits ("1.000", "12,500"), which a file may mean as
// thousands as well as decimals.
talEnteredAmount talReadEnteredAmount(const wxString& typed, int decimals = -1);

// A date as a number that orders as the dates do: its instant in milliseconds,
// the unset date the least such number. Read without asking the toolkit for the
// value of an unset date, which it asserts on (as its operators do).
inline wxLongLong_t talDateOrderKey(const wxDateTime& date)
{
    return date.IsValid() ? date.GetValue().GetValue() : std::numeric_limits<wxLongLong_t>::min();
}

// -1, 0 or 1; an unset date counts as earlier than every set date.
inline int talCompareDates(const wxDateTime& a, const wxDateTime& b)
{
    const wxLongLong_t x = talDateOrderKey(a);
    const wxLongLong_t y = talDateOrderKey(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
