#pragma once

#include <QString>
#include <memory>

#include "core/container/provider_container.h"

namespace corvane {

// The system clipboard, as text. Tests override clipboardProvider with a
// recording fake (tests/fixtures/platform_fakes.h).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

// Copies a diagnostic text (an error, a report, a log): it passes
// redactDiagnosticText first, so no token, link or address leaves the
// machine through the clipboard. Returns the text that was copied.
QString copyDiagnosticText(Clipboard &clipboard, const QString &text);

// Copies a text the user asked for as it is (a key's link, the shared access
// link, a referral link, a binding code): these are meant to be pasted
// elsewhere whole.
void copyExactText(Clipboard &clipboard, const QString &text);

// The application's clipboard (the system one through Qt).
extern const Provider<std::shared_ptr<Clipboard>> clipboardProvider;

}  // namespace corvane
