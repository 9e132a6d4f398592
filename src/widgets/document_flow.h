#pragma once
// The file commands of a document window (the programming window now, the
// file editor and the librarian next): New, Open, Save and Exit, with the
// one question that protects unsaved work. The window gives the flow its
// document's own steps; the flow decides when "Save File Changes?" is asked
// and what each answer does, so every document window behaves alike.

#include <functional>

namespace kovra {

struct DocumentActions {
    // Whether the document holds changes that no file has yet.
    std::function<bool()> is_changed;
    // Save with its file dialog; true when the file was written.
    std::function<bool()> save;
    // New: replaces the document by an empty one (after any question of
    // its own); true when it did.
    std::function<bool()> clear;
    // Open: offers the file dialog and reads the file; true when the
    // document was replaced.
    std::function<bool()> load;
};

class DocumentFlow {
public:
    explicit DocumentFlow(DocumentActions actions);

    // With unsaved changes asks "Save File Changes?" (Yes/No/Cancel,
    // captioned with the application's name): true to go on (No, or Yes and
    // the save succeeded), false to stay (Cancel, or a save that was
    // refused or abandoned, so that the work is never dropped after the
    // user asked to keep it). Without changes asks nothing.
    bool keep_changes();

    // Each command: the question first where the document would be
    // replaced or closed, then the document's own step. True when the
    // command took effect (for exit_document: the window may close).
    bool new_document();
    bool open_document();
    bool save_document();
    bool exit_document();

private:
    DocumentActions actions_;
};

} // namespace kovra
