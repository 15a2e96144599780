// Dialogs sized to what they show, within the screen. The toolkit sizes a list
// for a few rows of the text's height, and the desktop's rows are taller, so
// the last items of choice lists were cut off.
#pragma once

class wxDialog;
class wxListBox;

// The height of one row of the list on this desktop (its cells and the space
// between rows); 0 when unknown.
int talListRowHeight(wxListBox* list);

// Makes the dialog's list as high as all its rows (within two thirds of the
// screen's height) and fits and centres the dialog.
void talShowEveryItem(wxDialog& dialog);

// Fits the dialog to its sizer's minimal size, kept within the screen's
// working area, and centres it.
void talFitDialogOnScreen(wxDialog& dialog);
