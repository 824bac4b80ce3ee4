#pragma once

class QQuickWindow;

namespace corvane::host {

// Diagnostics of a start, switched on by environment variables (for the
// start-up measurement script and the whole-program test):
//   CORVANE_STARTUP_TRACE=1        print "first-frame-epoch-ms=N" when the
//                                  first frame is drawn and "rss-kb=N" before
//                                  a timed quit
//   CORVANE_SCREENSHOT=FILE        save the window's picture to FILE after the
//                                  first frame (plus CORVANE_SCREENSHOT_DELAY_MS,
//                                  default 1500)
//   CORVANE_QUIT_AFTER_MS=N        quit N ms after the first frame
void installStartupTrace(QQuickWindow *window);

// Resident memory of this process in KiB (0 when unknown).
long residentMemoryKb();

}  // namespace corvane::host
