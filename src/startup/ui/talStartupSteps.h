// Start-up steps that ask the user or open a window.
#pragma once

class OrvelFrame;
class talStartupPrompter;

// "Que voulez vous faire?": preselects the stored "lastSelection", applies the
// choice and stores it. False when the dialog is cancelled (nothing stored).
bool talAskStartChoice(talStartupPrompter& prompter);

// New document: the accounting system (into talCurrentSystem), the file name
// (into talUserDocument, by the new-document name rule) and the document file
// written from the system's template. False when cancelled or not written.
bool talAskNewDocument(talStartupPrompter& prompter);

// Open: the document chosen in an open dialog, into talUserDocument. False when cancelled.
bool talAskDocumentToOpen(talStartupPrompter& prompter);

// The online mode's window: the web shell titled talAppName with the icon "a",
// made the application's top window, one tab on the server's start page, shown.
OrvelFrame* talOpenWebShell();

// The online start: the client UI description of the saved server and
// language, then the web shell. A server that does not answer, or gives no
// description in that language, is said, and the server's address and the
// language (among those installed) are asked again, until a description comes
// (both are then stored) or the user cancels (false).
bool talStartOnline(talStartupPrompter& prompter);
