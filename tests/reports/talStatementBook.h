// A book for the statement tests: an opening balance and entries, read from a
// text file of tests/data/reports/models or made by the test, posted as the journal
// list posts them (talLedgerKit::Book). The text form, one item a line ("#" starts a comment):
//
//   opening 2023-12-31             the opening balance, then its lines
//   entry 2024-01-15 Description   an entry, then its lines
//   D 4111 12000000                a debit line (C: a credit line)
//   C 4812 500000 =E               a line lettered E
//   expect BZ.net 20460000         a value of the statements, as the workbook
//                                  receives it (C notation, "0" for nothing)
//   alert ZG                       the closing control of line ZG fails on the
//                                  book: the statements page says so
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include "talLedgerKit.h"
#include "core/talGlobals.h"
#include "document/talArticle.h"
#include "document/talGrandLivreData.h"

class talStatementBook {
public:
    struct Line {
        talMouvementType side;
        wxString account;
        wxString amount;
        wxString lettrage = wxString();
    };

    // False, with the line in error, when the file cannot be read or a line is not understood.
    bool read(const wxString& path, wxString& error)
    {
        wxFFileInputStream in(path);
        if (!in.IsOk()) {
            error = "cannot read " + path;
            return false;
        }
        wxTextInputStream text(in, " \t", wxConvUTF8);
        std::vector<Line>* lines = nullptr;
        for (int number = 1; !in.Eof(); ++number) {
            const wxString line = text.ReadLine().Trim().Trim(false);
            if (line.empty() || line.StartsWith("#"))
                continue;
            const wxString word = line.BeforeFirst(' ');
            const wxString rest = line.AfterFirst(' ').Trim(false);
            wxDateTime date;
            if (word == "opening" && date.ParseISODate(rest)) {
                m_openingDate = date;
                lines = &m_opening;
            } else if (word == "entry" && date.ParseISODate(rest.BeforeFirst(' '))) {
                m_entries.push_back({date, rest.AfterFirst(' '), {}});
                lines = &m_entries.back().lines;
            } else if ((word == "D" || word == "C") && lines != nullptr && rest.Find(' ') != wxNOT_FOUND) {
                const wxString amount = rest.AfterFirst(' ').Trim(false);
                lines->push_back({word == "D" ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, rest.BeforeFirst(' '),
                                  amount.BeforeFirst(' '), amount.AfterFirst('=')});
            } else if (word == "expect" && rest.Find(' ') != wxNOT_FOUND) {
                m_expected.emplace_back(rest.BeforeFirst(' '), rest.AfterFirst(' ').Trim(false));
            } else if (word == "alert" && !rest.empty()) {
                m_alerts.Add(rest);
            } else {
                error = wxString::Format("%s:%d: %s", path, number, line);
                return false;
            }
        }
        return true;
    }

    const wxDateTime& openingDate() const { return m_openingDate; }
    void setOpeningDate(const wxDateTime& date) { m_openingDate = date; }
    void setOpening(const wxDateTime& date, std::vector<Line> lines)
    {
        m_openingDate = date;
        m_opening = std::move(lines);
    }
    void addEntry(const wxDateTime& date, const wxString& description, std::vector<Line> lines)
    {
        m_entries.push_back({date, description, std::move(lines)});
    }
    // An entry written on one line, its date, then side, account and amount of
    // each line, a line's lettering after its amount:
    // "2024-03-01 D 4812 500000 =E C 5211 500000". False when it cannot be read.
    bool addEntryText(const wxString& text)
    {
        const wxArrayString words = wxSplit(text, ' ');
        wxDateTime date;
        if (words.empty() || !date.ParseISODate(words[0]))
            return false;
        std::vector<Line> lines;
        for (std::size_t i = 1; i < words.size();) {
            if (words[i].StartsWith("=") && !lines.empty()) {
                lines.back().lettrage = words[i++].Mid(1);
                continue;
            }
            if (i + 2 >= words.size() || (words[i] != "D" && words[i] != "C"))
                return false;
            lines.push_back({words[i] == "D" ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, words[i + 1], words[i + 2]});
            i += 3;
        }
        addEntry(date, wxString::FromUTF8("Opération"), std::move(lines));
        return true;
    }

    // A working period from the first of January of the limit's year to the limit,
    // the fiscal years from the opening balance's date, then a posting run.
    void post(const wxDateTime& limit)
    {
        wxString opening;
        for (const Line& l : m_opening)
            opening << "<" << (l.side == TAL_MVT_DEBIT ? "debit" : "credit") << " num=\"" << l.account
                    << "\" solde=\"" << l.amount << "\"/>";
        m_book = std::make_unique<talLedgerKit::Book>(opening.utf8_str(),
                                                      m_openingDate.Format("%Y-%m-%d 00:00:00:000").utf8_str());
        talPrecisionDecimale = 0;   // kept in whole francs, as a new document is
        for (const Entry& e : m_entries) {
            auto article = std::make_unique<talArticle>(-1, "J", "", "");
            article->setValueDate(e.date);
            article->setRecordDate(e.date);
            article->setDescription(e.description);
            for (const Line& l : e.lines)
                article->add(
                    talMouvement(-1, l.side, l.account, l.amount, "", "", l.lettrage, wxArrayString(), wxDateTime()));
            m_book->add(std::move(article));
        }
        m_book->post(limit);
    }

    // The book as a document's journal of entries (a "journal_auxiliaire" of that
    // name) and its "balances" element, for a test that opens it as the program does.
    wxString journalText(const wxString& name) const
    {
        wxString text = "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"" + name + "\">";
        for (const Entry& e : m_entries) {
            const wxString date = e.date.Format("%Y-%m-%d 00:00:00:000");
            text << "<article code=\"R\" libelle=\"" << e.description << "\" lettrage=\"\" deleted=\"false\" recordDate=\""
                 << date << "\" valueDate=\"" << date << "\" validated=\"true\" expanded=\"false\">";
            for (const Line& l : e.lines)
                text << "<mouvement label=\"\" reference=\"\" lettrage=\"" << l.lettrage
                     << "\" echeance=\"\" deleted=\"false\" type=\""
                     << (l.side == TAL_MVT_DEBIT ? "debit" : "credit") << "\" number=\"" << l.account << "\" value=\""
                     << l.amount << "\"/>";
            text << "</article>";
        }
        return text + "</journal_auxiliaire>";
    }
    wxString balancesText() const
    {
        wxString text = "<balances><balance date=\"" + m_openingDate.Format("%Y-%m-%d 00:00:00:000")
                        + "\" realisation=\"true\">";
        for (const Line& l : m_opening)
            text << "<" << (l.side == TAL_MVT_DEBIT ? "debit" : "credit") << " num=\"" << l.account << "\" solde=\""
                 << l.amount << "\"/>";
        return text + "</balance></balances>";
    }

    talGrandLivreData& ledger() { return m_book->ledger(); }
    const std::vector<std::pair<wxString, wxString>>& expected() const { return m_expected; }
    // The lines whose closing control fails on the book.
    const wxArrayString& alerts() const { return m_alerts; }

private:
    struct Entry {
        wxDateTime date;
        wxString description;
        std::vector<Line> lines;
    };

    wxDateTime m_openingDate;
    std::vector<Line> m_opening;
    std::vector<Entry> m_entries;
    std::vector<std::pair<wxString, wxString>> m_expected;
    wxArrayString m_alerts;
    std::unique_ptr<talLedgerKit::Book> m_book;
};
