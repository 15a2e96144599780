/*
 * Each override only calls wxView's own code, and OnDraw draws nothing.
 */
#include "document/ui/talView.h"

wxIMPLEMENT_DYNAMIC_CLASS(talView, wxView);

void talView::OnDraw(wxDC*)
{
}

bool talView::OnCreate(wxDocument* doc, long flags)
{
    return wxView::OnCreate(doc, flags);
}

void talView::OnChangeFilename()
{
    wxView::OnChangeFilename();
}

void talView::OnClosingDocument()
{
    wxView::OnClosingDocument();
}
