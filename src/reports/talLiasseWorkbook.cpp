/*
 * Fills an Office Open XML workbook template with the statements and the enterprise's identity.
 * talBuildLiasseWorkbook walks the template's zip members, sends the XML members that
 * talLiasseMemberIsFilled selects through talFillLiasseMember, and copies everything into a new
 * archive in memory; talWriteLiasseWorkbook reruns the engine first, then saves those bytes and
 * logs. Filling goes in a fixed order: stale cached errors are dropped, statement keys are filled,
 * leftover keys are collected, identity and note placeholders are replaced in one pass, and
 * finally constant formulas become stored values. The helpers scan the XML as text rather than
 * parsing it.
 */
#include "reports/talLiasseWorkbook.h"

#include <memory>
#include <set>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/regex.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talContainers.h"
#include "reports/talReferenceManager.h"
#include "reports/talLiasseNotes.h"
#include "reports/talReportingData.h"

namespace {

// The literals of this file are UTF-8 (accented French), so they are built with FromUTF8 rather
// than the default conversion.
wxString utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// The enterprise's text as a workbook member holds it.
wxString xmlText(const wxString& text)
{
    wxString escaped = text;
    escapeXml(escaped);
    return escaped;
}

// The text as a string of a cell formula: quotes doubled, then XML-escaped, between quotes.
wxString formulaString(const wxString& text)
{
    wxString doubled = text;
    // Doubling comes before escaping, so the doubled quotes are escaped as well; for example a"b
    // becomes the formula literal "a""b".
    doubled.Replace("\"", "\"\"");
    return "\"" + xmlText(doubled) + "\"";
}

// The text of a placeholder and what replaces it; every token built here has a non-empty text, so
// each replacement step moves forward.
struct Token {
    wxString text;
    wxString value;
};

// Replaces every token in one pass: a value put in is not read again.
void replaceTokens(wxString& text, const std::vector<Token>& tokens)
{
    wxString out;
    size_t copied = 0;
    for (;;) {
        // The earliest match among all tokens wins; on a tie the token listed first wins, because
        // only a strictly smaller position replaces best.
        size_t best = wxString::npos;
        const Token* found = nullptr;
        for (const Token& token : tokens) {
            const size_t at = text.find(token.text, copied);
            if (at != wxString::npos && (best == wxString::npos || at < best)) {
                best = at;
                found = &token;
            }
        }
        if (!found)
            break;
        out.append(text, copied, best - copied);
        out += found->value;
        // The search resumes after the matched text of the original, never inside the inserted
        // value, so a name containing "TALYEAR" stays as typed.
        copied = best + found->text.length();
    }
    // No token was found: the text is left as it is, with no copy made.
    if (copied == 0 && out.empty())
        return;
    out.append(text, copied, wxString::npos);
    text.swap(out);
}

// The opening of a note's placeholder, TALNOTE[code].
const wxString kNoteOpen = "TALNOTE[";

// Members whose name ends in "xml", such as xl/worksheets/sheet1.xml, are handled as text; all
// others are copied as bytes.
bool endsWithXml(const wxString& name)
{
    return name.EndsWith("xml");
}

// Reads the stream to its end in 64 KiB chunks; it is true only when reading stopped at end of
// stream or with no error, so a read error on a member gives false.
bool readAll(wxInputStream& in, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        in.Read(buffer, sizeof buffer);
        const size_t got = in.LastRead();
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return in.GetLastError() == wxSTREAM_NO_ERROR || in.GetLastError() == wxSTREAM_EOF;
}

// The text of an XML member's element decoded: the five named entities and the
// character references.
wxString decodedXml(const wxString& text)
{
    // With no "&" there is nothing to decode, and the text is returned without a copy.
    if (!text.Contains("&"))
        return text;
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    wxString out;
    size_t copied = 0;
    // A reference is replaced only when it ends in ';' and is a known name or a number from 1 to
    // 0x10FFFF; otherwise its "&" stays and the search continues from the next character. For
    // example "a&amp;b&#x41;" gives "a&bA", while "&foo;" stays as written.
    for (size_t at = text.find('&'); at != wxString::npos; at = text.find('&', at + 1)) {
        const size_t end = text.find(';', at);
        // With no ';' after this "&", no later "&" can be closed either, so the rest is copied
        // unchanged.
        if (end == wxString::npos)
            break;
        const wxString name = text.substr(at + 1, end - at - 1);
        wxString decoded;
        if (name.StartsWith("#")) {
            unsigned long code = 0;
            const bool hex = name.length() > 1 && (name[1] == 'x' || name[1] == 'X');
            if (name.Mid(hex ? 2 : 1).ToULong(&code, hex ? 16 : 10) && code > 0 && code <= 0x10FFFF)
                decoded = wxString(wxUniChar(static_cast<wxUint32>(code)));
        } else {
            for (const auto& entity : named)
                if (name == entity.first)
                    decoded = entity.second;
        }
        if (decoded.empty())
            continue;
        out.append(text, copied, at - copied);
        out += decoded;
        copied = end + 1;
    }
    out.append(text, copied, wxString::npos);
    return out;
}

// A number as a cell stores it: an optional minus, digits, an optional fraction.
bool isPlainNumber(const wxString& text)
{
    // Examples: "-12.50" and "7" are true; "12." (point with no digit after), ".5" (no digit
    // before the point), "1e3" and "-" are false.
    size_t at = text.StartsWith("-") ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    bool fraction = false;
    for (; at < text.length(); ++at) {
        const wxUniChar c = text[at];
        if (c >= '0' && c <= '9') {
            ++digits;
            fraction = point;
        } else if (c == '.' && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0 && (!point || fraction);
}

// A formula's string literal ("…", its quotes doubled inside) as its text.
bool stringLiteral(const wxString& formula, wxString& value)
{
    // The text between the outer quotes, with each "" read as one quote: "a""b" gives a"b. A lone
    // quote inside, as in "a"&"b", marks an expression, and the result is false.
    if (formula.length() < 2 || !formula.StartsWith("\"") || !formula.EndsWith("\""))
        return false;
    value.clear();
    for (size_t at = 1; at + 1 < formula.length(); ++at) {
        if (formula[at] == '"') {
            if (at + 2 >= formula.length() || formula[at + 1] != '"')
                return false;  // a quote that ends the string before its end: an expression
            ++at;
        }
        value += formula[at];
    }
    return true;
}

// Where the type ( t="…") of a cell's start tag lies in its attributes: [from, to).
bool typeSpan(const wxString& attributes, size_t& from, size_t& to)
{
    // The match must follow whitespace, so the tail of another attribute whose name ends in t is
    // passed over.
    for (size_t at = attributes.find("t=\""); at != wxString::npos; at = attributes.find("t=\"", at + 1)) {
        if (at == 0 || !wxIsspace(attributes[at - 1]))
            continue;  // the end of another attribute's name
        const size_t end = attributes.find('"', at + 3);
        if (end == wxString::npos)
            return false;
        // from is one character early so that it takes in the space before t; cutting [from, to)
        // out of ' r="A1" s="3" t="e"' leaves ' r="A1" s="3"'.
        from = at - 1;
        to = end + 1;
        return true;
    }
    return false;
}

// One cell (the attributes of its start tag, its content) as it is stored: a
// formula that is a constant once filled (a figure, the year, a text) becomes
// the value it gives, a number or an inline text, in the cell's style; a
// formula left to compute loses the error type of the template's cached
// result. False when the cell stays as it is.
bool storedCell(const wxString& attributes, const wxString& content, wxString& cell)
{
    // Only content starting with a bare <f> is handled; a formula tag with attributes of its own,
    // such as a shared formula, leaves the cell as it is.
    if (!content.StartsWith("<f>"))
        return false;
    const size_t end = content.find("</f>");
    if (end == wxString::npos)
        return false;
    // After the formula, nothing or one cached value (the template's, now stale).
    const wxString rest = content.substr(end + 4);
    // The rest must be exactly one <v>…</v> holding no other tag, since the '<' found after the
    // first one has to be that of the closing </v>.
    if (!rest.empty() && !(rest.StartsWith("<v>") && rest.EndsWith("</v>") && rest.find('<', 1) == rest.length() - 4))
        return false;
    size_t from = 0;
    size_t to = 0;
    const bool typed = typeSpan(attributes, from, to);
    // kept holds the attributes without the type, and type is the value between its quotes, such
    // as "e" or "str".
    const wxString kept = typed ? attributes.substr(0, from) + attributes.substr(to) : attributes;
    const wxString type = typed ? attributes.substr(from, to - from).AfterFirst('"').BeforeLast('"') : wxString();
    // The filled values were XML-escaped, so the formula is decoded before its quotes are read;
    // xmlText escapes the text again for the inline string.
    const wxString formula = decodedXml(content.substr(3, end - 3));
    wxString text;
    // An emptied formula leaves an empty cell with its reference and style, and no cached value.
    if (formula.empty())
        cell = "<c" + kept + "/>";
    else if (isPlainNumber(formula))
        cell = "<c" + kept + "><v>" + formula + "</v></c>";
    else if (stringLiteral(formula, text))
        cell = "<c" + kept + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlText(text) + "</t></is></c>";
    else if (type == "e" && rest.empty())
        cell = "<c" + kept + ">" + content + "</c>";
    else
        return false;
    return true;
}

// Every cell of a worksheet member whose formula a placeholder filled holds
// its value, so that what reads the stored values sees the figures.
void storeCellValues(wxString& text)
{
    // A member with no formula has no cell to change.
    if (!text.Contains("<f>"))
        return;
    wxString out;
    size_t copied = 0;
    for (size_t at = text.find("<c"); at != wxString::npos;) {
        const size_t next = at + 2;
        // "<c" must be followed by whitespace or '>', so <col>, <cols> and the like are skipped.
        if (next >= text.length() || !(wxIsspace(text[next]) || text[next] == '>')) {
            at = text.find("<c", next);
            continue;
        }
        const size_t open = text.find('>', next);
        if (open == wxString::npos)
            break;
        // A self-closing cell has no content to change.
        if (text[open - 1] == '/') {  // an empty cell
            at = text.find("<c", open);
            continue;
        }
        const size_t close = text.find("</c>", open);
        if (close == wxString::npos)
            break;
        wxString cell;
        // copied marks how much of text is already in out: unchanged cells are copied later in
        // bulk, and only a replaced cell causes a split.
        if (storedCell(text.substr(next, open - next), text.substr(open + 1, close - open - 1), cell)) {
            out.append(text, copied, at - copied);
            out += cell;
            copied = close + 4;
        }
        at = text.find("<c", close + 4);
    }
    // No cell changed, so the member is left as it is.
    if (copied == 0)
        return;
    out.append(text, copied, wxString::npos);
    text.swap(out);
}

}  // namespace

wxArrayString talLiasseOutputChoices(const wxString& modelCode)
{
    wxArrayString choices;
    // Index 0 is the integrated display for every model; any other model offers only this choice.
    choices.Add(utf8("États financiers - Affichage intégré"));
    // A country's workbook is the OHADA layout under its title (no national
    // form is at hand): its name says so, and promises no tax return.
    const auto country = [](const char* name) {
        return utf8("États financiers au format OHADA, titre ") + utf8(name) + " - Classeur Excel";
    };
    // The order of the Add calls sets the mode numbers. For SYSCOHADA2017_SN, 1 is the plain
    // workbook, 2 Bénin, 3 Cameroun, 4 Côte d'Ivoire and 5 Togo; for SYSCOHADA2017_SMT, 1 is the
    // plain workbook, 2 Cameroun and 3 Côte d'Ivoire.
    if (modelCode == "SYSCOHADA2017_SN") {
        choices.Add(utf8("États financiers - Classeur Excel"));
        choices.Add(country("Bénin"));
        choices.Add(country("Cameroun"));
        choices.Add(country("Côte d'Ivoire"));
        choices.Add(country("Togo"));
    } else if (modelCode == "SYSCOHADA2017_SMT") {
        choices.Add(utf8("États financiers - Classeur Excel"));
        choices.Add(country("Cameroun"));
        choices.Add(country("Côte d'Ivoire"));
    }
    return choices;
}

wxString talLiasseTemplateName(int mode)
{
    // Mode 3 gives "liasse3.xlsx" and mode 2 gives "liasse2.xlsm".
    return wxString::Format("liasse%d", mode) + talLiasseExtension(mode);
}

wxString talLiasseTemplatePath(int mode)
{
    const wxString sep = wxFileName::GetPathSeparator();
    // No separator is put after getTemplateDir, so the file name is appended directly to what it
    // returns.
    return talResourceDir() + sep + "davove-res" + sep + talCurrentSystem.getTemplateDir() +
           talLiasseTemplateName(mode);
}

wxString talLiasseWildcard(int mode)
{
    return mode == 2 ? wxString("Classeur Microsoft Excel avec Macros (*.xlsm)|*.xlsm")
                     : wxString("Classeur Microsoft Excel (*.xlsx)|*.xlsx");
}

wxString talLiasseExtension(int mode)
{
    return mode == 2 ? wxString(".xlsm") : wxString(".xlsx");
}

talLiasseIdentity talCurrentLiasseIdentity(const wxString& notesText)
{
    // The closing date is talUserLimitDate; an invalid one leaves TALCLOTURE and TALYEAR empty
    // when the member is filled.
    return {talTheEnterpriseName, talTheEnterpriseAddress, talTheEnterpriseID, talUserLimitDate,
            talNoteTexts(notesText)};
}

bool talLiasseMemberIsFilled(int mode, const wxString& text)
{
    // Mode 1 fills every XML member; other modes fill only the members that hold a "#NAME?"
    // result, and the caller only scans the rest for leftover placeholders.
    return mode == 1 || text.Contains("#NAME?");
}

void talFillLiasseMember(wxString& text, int mode, const talLiasseIdentity& identity,
                         const talReferenceManager& engine, wxArrayString* unfilled)
{
    // Cached error and empty values are dropped before anything is filled, so storedCell later
    // finds formulas with no stale <v> to keep.
    text.Replace("<v>#NAME?</v>", wxString());
    text.Replace("<v>#VALUE!</v>", wxString());
    text.Replace("<v/>", wxString());
    // The statement keys first, so that no enterprise text is read as a key.
    talFillReportingKeys(engine, text);
    // The keys are collected right after they are filled and before any enterprise text goes in,
    // so a "__x.y__" pattern inside a name or a note is never reported.
    if (unfilled)
        *unfilled = talLiasseUnfilled(text, false);  // the identity is filled below, whole

    const bool dated = identity.closing.IsValid();
    std::vector<Token> tokens = {
        {"TALNAME", formulaString(identity.name)},
        {"TALADDRESS", formulaString(identity.address)},
        {"TALCLOTURE", "\"" + (dated ? identity.closing.Format("%d/%m/%Y") : wxString()) + "\""},
        {"TALYEAR", dated ? identity.closing.Format("%Y") : wxString()},
    };
    // Each note the member names, with its text (none typed: empty).
    for (size_t at = text.find(kNoteOpen); at != wxString::npos; at = text.find(kNoteOpen, at + 1)) {
        const size_t end = text.find(']', at);
        if (end == wxString::npos)
            break;
        const wxString token = text.substr(at, end + 1 - at);
        const wxString code = token.substr(kNoteOpen.length(), token.length() - kNoteOpen.length() - 1);
        const auto note = identity.notes.find(code);
        // The note's text is XML-escaped but not quoted, so it takes the place of the placeholder
        // exactly as the template wrote it around it.
        tokens.push_back({token, note == identity.notes.end() ? wxString() : xmlText(note->second)});
    }
    // In mode 1, each label found in the member's text is followed by its value: "SIGLE USUEL :"
    // becomes "SIGLE USUEL : " and the name. The labels are spelled as the XML holds them, with
    // &apos; and ’.
    if (mode == 1) {
        const wxString name = xmlText(identity.name);
        const wxString address = xmlText(identity.address);
        const wxString id = xmlText(identity.id);
        const std::pair<const char*, const wxString*> labels[] = {
            {"Désignation entité :", &name},
            {"Numéro d’identification :", &id},
            {"DESIGNATION DE L&apos;ENTITE", &name},
            {"DENOMINATION SOCIALE :", &name},
            {"SIGLE USUEL :", &name},
            {"ADRESSE COMPLETE :", &address},
            {"N° D&apos;IDENTIFICATION FISCALE :", &id},
        };
        for (const auto& label : labels)
            tokens.push_back({utf8(label.first), utf8(label.first) + " " + *label.second});
    }
    // The values go in first, so storeCellValues sees the formulas as filled.
    replaceTokens(text, tokens);
    storeCellValues(text);
}

wxArrayString talLiasseUnfilled(const wxString& text, bool identity)
{
    std::set<wxString> found;
    // A key is two underscores, lowercase letters or digits, a dot, then letters, digits or
    // underscores, and two underscores again, for example "__a1.b_2__".
    static const wxRegEx key("__[a-z0-9]+\\.[a-z0-9_]+__", wxRE_ADVANCED);
    wxString rest = text;
    size_t start = 0;
    size_t length = 0;
    // The search starts again after each match; the set sorts the keys and keeps each one once.
    while (key.Matches(rest) && key.GetMatch(&start, &length)) {
        found.insert(rest.substr(start, length));
        rest = rest.substr(start + length);
    }
    for (const char* name : {"TALNAME", "TALADDRESS", "TALCLOTURE", "TALYEAR"})
        if (identity && text.Contains(name))
            found.insert(name);
    for (size_t at = text.find(kNoteOpen); identity && at != wxString::npos; at = text.find(kNoteOpen, at + 1)) {
        const size_t end = text.find(']', at);
        // A TALNOTE[ with no closing ']' is reported together with the rest of the text that
        // follows it.
        found.insert(text.substr(at, end == wxString::npos ? wxString::npos : end + 1 - at));
    }
    wxArrayString keys;
    for (const wxString& k : found)
        keys.Add(k);
    return keys;
}

bool talBuildLiasseWorkbook(const wxString& templatePath, int mode, const talLiasseIdentity& identity,
                            const talReferenceManager& engine, std::string& out, wxString& error,
                            wxArrayString& unfilled)
{
    // out is assigned only at the very end, so it stays empty on every failure.
    out.clear();
    unfilled.clear();
    if (!wxFileName::FileExists(templatePath)) {
        error = utf8("Le modèle du classeur est introuvable : ") + templatePath;
        return false;
    }
    wxFFileInputStream file(templatePath, "rb");
    if (!file.IsOk()) {
        error = utf8("Impossible de lire le modèle du classeur : ") + templatePath;
        return false;
    }
    // Member names are read with the local conversion and written as UTF-8.
    wxZipInputStream zip(file, wxConvLocal);
    wxMemoryOutputStream memory;
    {
        // The writer has its own scope, so it is destroyed, on every early return too, before the
        // memory stream is read.
        wxZipOutputStream writer(memory, -1, wxConvUTF8);
        int members = 0;
        std::unique_ptr<wxZipEntry> entry;
        std::string bytes;
        // GetNextEntry hands over a new entry that the unique_ptr owns; a null entry ends the
        // loop.
        while (entry.reset(zip.GetNextEntry()), entry) {
            const wxString name = entry->GetName(wxPATH_UNIX);
            if (!readAll(zip, bytes)) {
                error = utf8("Le modèle du classeur est endommagé : ") + templatePath + " (" + name + ")";
                return false;
            }
            // Each member is written fresh, with the current time and default compression; the
            // template entry's other attributes are not carried over.
            if (!writer.PutNextEntry(name, wxDateTime::Now())) {
                error.clear();   // the archive could not be made: the caller names its file
                return false;
            }
            if (endsWithXml(name)) {
                // XML members are decoded as UTF-8 and written back as UTF-8.
                wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
                // What is left is looked for before the enterprise's texts go in.
                wxArrayString left;
                if (talLiasseMemberIsFilled(mode, text))
                    talFillLiasseMember(text, mode, identity, engine, &left);
                else
                    left = talLiasseUnfilled(text);
                for (const wxString& key : left)
                    unfilled.Add(name + ": " + key);
                const wxScopedCharBuffer utf = text.utf8_str();
                writer.Write(utf.data(), utf.length());
            } else {
                writer.Write(bytes.data(), bytes.size());
            }
            ++members;
        }
        // The loop must have stopped at the end of the archive; a read error, or an archive with
        // no member, is rejected.
        if (zip.GetLastError() != wxSTREAM_EOF || members == 0) {
            error = utf8("Le modèle du classeur n'est pas un classeur lisible : ") + templatePath;
            return false;
        }
        if (!writer.Close()) {
            error.clear();
            return false;
        }
    }
    // The bytes are copied out only once the archive has been closed.
    const size_t size = memory.GetSize();
    out.resize(size);
    memory.CopyTo(out.data(), size);
    return true;
}

bool talWriteLiasseWorkbook(const wxString& path, int mode, const talLiasseIdentity& identity,
                            talReferenceManager& engine)
{
    // talBuildLiasseWorkbook reads the engine's last results, so the statements are recomputed
    // first.
    engine.generate(false);
    std::string bytes;
    wxString error;
    wxArrayString unfilled;
    if (!talBuildLiasseWorkbook(talLiasseTemplatePath(mode), mode, identity, engine, bytes, error, unfilled)) {
        if (error.empty())
            wxLogError("%s", utf8("Impossible de créer le fichier: ") + path);
        else
            wxLogError("%s", error + "\n" + utf8("Aucun fichier n'a été écrit."));
        return false;
    }
    // The file is written only once the whole archive has been built in memory.
    if (!talWriteFileAtomically(path, bytes.data(), bytes.size())) {
        wxLogError("%s", utf8("Impossible d'écrire dans le fichier \"") + path + "\".");
        return false;
    }
    // Leftover placeholders give a warning but no failure.
    if (!unfilled.empty())
        wxLogWarning("%s", utf8("Des valeurs du classeur n'ont pas pu être remplies :\n") + wxJoin(unfilled, '\n'));
    return true;
}
