// Translation table: English keys to the current language's texts.
#pragma once

#include <wx/string.h>

class wxLocale;

// The translation of the text, or the text itself when the table has none.
wxString talXTranslate(const wxString& text);
// A key of the table written where it is not translated at once (in a list
// translated later): it reads as the key itself, and the check that every key
// has its French text sees it.
constexpr const char* talKey(const char* key)
{
    return key;
}
// Re-reads every "*.lang" file of talCurrentLanguage under the resource folder,
// in sorted path order, so a key defined twice has a predictable winner.
void updateTranslations();
// Adds the entries of one translation file to talTranslationMap.
void retrieveTranslations(const wxString& path);
// Start-up's locale step: the toolkit's locale for talCurrentLanguage (left
// uninitialised for "ar" and for a code the toolkit does not know) and the message
// catalog named by its language part, looked up in the resource folder's "locales".
void talSetupLocale(wxLocale& locale);
