/*
 * Fills and reads talTranslationMap. updateTranslations clears it and loads each .lang file of the
 * current language, in sorted order, through retrieveTranslations. talXTranslate looks a key up
 * and falls back to the key itself. talSetupLocale sets the toolkit locale and the message catalog
 * on their own.
 */
#include "core/talTranslate.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include "core/talGlobals.h"

wxString talXTranslate(const wxString& text)
{
    const auto it = talTranslationMap.find(text);
    // An entry with an empty text counts as missing, so the key shows instead of a blank.
    if (it == talTranslationMap.end() || it->second.empty())
        return text;
    return it->second;
}

void retrieveTranslations(const wxString& path)
{
    if (!wxFileName::FileExists(path)) {
        // A missing file is logged and leaves the table as it was.
        wxLogError("%s", L"E452b Incohérence interne");
        return;
    }
    wxFFile file;
    wxString content;
    if (!file.Open(path, "rb") || !file.ReadAll(&content, wxConvUTF8)) {
        wxLogError("%s", "Impossible de lire le fichier: " + path);
        return;
    }
    // Only the line feed splits; a carriage return goes with the blanks around key and value.
    // A "#" counts as a comment only in the very first column.
    wxStringTokenizer lines(content, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first '=' splits the line: "a = b=c" gives key "a" and value "b=c" once both
        // are trimmed.
        const int eq = line.Find('=');
        if (eq == wxNOT_FOUND)
            continue;
        wxString key = line.Left(static_cast<size_t>(eq));
        wxString value = line.Mid(static_cast<size_t>(eq) + 1);
        key.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        if (key.empty() || value.empty())
            continue;
        // A key seen again replaces its earlier text, within a file and across files.
        talTranslationMap[key] = value;
    }
}

void updateTranslations()
{
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString folder = talResourceDir() + sep + "langs" + sep + talCurrentLanguage + sep;
    wxArrayString files;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files, "*.lang", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // The directory walk's order depends on the file system; the later file wins a key.
    files.Sort();
    // Cleared only after the list is built; a missing folder leaves the table empty.
    talTranslationMap.clear();
    for (const wxString& path : files)
        retrieveTranslations(path);
}

void talSetupLocale(wxLocale& locale)
{
    const wxString sep = wxFileName::GetPathSeparator();
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(talResourceDir() + sep + "locales" + sep);
    const wxString language = talCurrentLanguage.BeforeFirst('_');
    // For "ar" no locale is initialised, yet its catalog is still added below.
    if (language != "ar") {
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(talCurrentLanguage);
        if (info != nullptr)
            locale.Init(info->Language, wxLOCALE_LOAD_DEFAULT);
    }
    locale.AddCatalog(language);
}
