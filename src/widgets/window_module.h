#pragma once
// What a room's windows offer the main window: the commands they answer and
// the pictures they add to the gallery. The program's app/ folder gathers
// these and binds them to the main window, so no room includes the shell.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kovra {

struct GalleryContext;

// What a command may use of the window it was started from.
struct CommandHost {
    QWidget* window = nullptr; // owner of the windows the command opens
    // Sets the main window's title (Open, Save and Reset Setup do).
    std::function<void(const std::string& title)> set_title;
};

struct CommandBinding {
    int command = 0;
    std::function<void(CommandHost& host)> run;
};

struct WindowModule {
    std::vector<CommandBinding> commands;
    // Renders the room's windows and dialogs, owned by owner.
    std::function<void(GalleryContext& ctx, QWidget& owner)> gallery;
};

} // namespace kovra
