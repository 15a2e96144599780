// Translation table: English keys to the current language's texts.
#pragma once

#include <wx/string.h>

wxString talXTranslate(const wxString& text);
// Re-reads every "*.lang" file of talCurrentLanguage under the resource folder.
void updateTranslations();
void retrieveTranslations(const wxString& path);
