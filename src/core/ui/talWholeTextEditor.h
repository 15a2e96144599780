// A cell's editor opened by a click shows its whole text selected, so what is
// typed replaces it. When a double click opens it, the first press opens the
// editor under the pointer and the second press reaches the editor itself,
// where it would put the caret inside the text (typing 300000 over « 310 000 »
// gave 310 300 000 000); that press leaves the text selected instead.
#pragma once

typedef struct _GtkWidget GtkWidget;

// Called as the editor opens, while the event that opens it is handled; the
// editor is a one-line text field (other widgets are left as they are).
void talSelectWholeText(GtkWidget* editor);
