// Start-up steps that ask the user or open a window.
#pragma once

class talStartupPrompter;
class wxFrame;

// "Que voulez vous faire?": preselects the stored "lastSelection", applies the
// choice and stores it. False when the dialog is cancelled (nothing stored).
bool talAskStartChoice(talStartupPrompter& prompter);

// New document: the accounting system (into talCurrentSystem), the file name
// (into talUserDocument, by the new-document name rule) and the document file
// written from the system's template. False when cancelled or not written.
bool talAskNewDocument(talStartupPrompter& prompter);

// Open: the document chosen in an open dialog, into talUserDocument. False when cancelled.
bool talAskDocumentToOpen(talStartupPrompter& prompter);

// The online mode's window: titled talAppName, one web view on the full server
// address, made the application's top window and shown.
wxFrame* talOpenServerWindow();
