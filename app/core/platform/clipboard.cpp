/*
 * Supplies the Qt-backed Clipboard through clipboardProvider, plus two copy helpers: one redacts
 * the text first, the other copies it unchanged.
 */
#include "core/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/utils/diagnostic_text.h"

namespace corvane {
namespace {

class QtClipboard final : public Clipboard {
public:
    void setText(const QString &text) override {
        // With no clipboard, setText does nothing and text() gives an empty string.
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(text);
        }
    }
    QString text() const override {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->text() : QString();
    }
};

}  // namespace

QString copyDiagnosticText(Clipboard &clipboard, const QString &text) {
    // The redacted text is returned so the caller can show exactly what was placed on the
    // clipboard.
    const QString redacted = redactDiagnosticText(text);
    clipboard.setText(redacted);
    return redacted;
}

void copyExactText(Clipboard &clipboard, const QString &text) {
    clipboard.setText(text);
}

const Provider<std::shared_ptr<Clipboard>> clipboardProvider{
    QStringLiteral("clipboardProvider"),
    [](Ref) -> std::shared_ptr<Clipboard> { return std::make_shared<QtClipboard>(); }};

}  // namespace corvane
