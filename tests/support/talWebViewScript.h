// A script's value read back from a web view in window tests.
#pragma once

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/webview.h>

// The script's value as text, carried as code points so that no conversion can
// alter it; the test fails when the script does not run.
inline wxString talWebViewText(wxWebView* view, const wxString& expression)
{
    wxString codes;
    EXPECT_TRUE(view->RunScript("Array.from(String(" + expression + ")).map(c => c.codePointAt(0)).join(',')", &codes))
        << expression;
    wxString result;
    for (const wxString& code : wxSplit(codes, ','))
        if (!code.empty())
            result << wxUniChar(static_cast<wxUint32>(wxAtol(code)));
    return result;
}
