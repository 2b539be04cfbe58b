#pragma once

class QString;

namespace zunds {

class mainAppWindow;
class ZundsDocument;
struct MainMenuHandlers;

// The pages in the document window: the page navigator in the left
// sidebar's "pages" pane, the new-page sheet over the canvas, the page
// settings sheet and the bulk removal window, all on the document's page
// operations.
void setUpPagesUI(mainAppWindow &window);
// A new project the user asked for: the template chooser for its first page,
// or the new-project start window when no templates are installed.
void startNewProjectPages(mainAppWindow &window);
// The new-page sheet shows its WordPress options only for a WordPress project.
void toggleWordpressPageOptions(mainAppWindow &window);
// The Page menu's commands (New, Select, Move, Settings, Duplicate, Delete,
// Multi Delete).
void addPageMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);
// "Edit File" on an attachment the project points to: the file in the
// desktop's text editor, or an alert when none opens it.
void openAttachmentInTextEditor(ZundsDocument &doc, const QString &path);
// Sets a field (the page suffix, the language...) on every page of a
// project: the active project's through its page operations (a refused
// suffix changes nothing; a new suffix reloads the navigator and the page
// menus), another open project's with the same suffix rule.
void updateValueForAllPages(mainAppWindow &window, const QString &projectID, const QString &field,
                            const QString &value);

} // namespace zunds
