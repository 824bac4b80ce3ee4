#pragma once

// The main window's native look on Windows: the dark title bar that follows
// the system's app theme, and the backdrop material. Win32 only.

namespace corvane::host {

// Switches the immersive dark title bar on when the user's apps use the dark
// theme ("AppsUseLightTheme" is 0) and off otherwise; leaves the title bar
// alone when the setting cannot be read.
void applyTitleBarTheme(void *window);

// Handles the messages that concern the title bar (the colourisation change
// re-applies the theme). Returns true when the message was one of them.
bool handleTitleBarMessage(void *window, unsigned int message);

// Sets the backdrop material: effect 5 is Mica. The tint is not applied by
// the system's Mica; dark switches the dark title bar and material.
extern "C" bool corvaneSetWindowBackdrop(void *window, int effect, unsigned int tint, bool dark);

}  // namespace corvane::host
