#include "core/utils/diagnostic_text.h"

#include <QRegularExpression>
#include <QTranslator>

#include "core/errors/errors.h"
#include "core/logging/log.h"

namespace corvane {
namespace {

constexpr qsizetype kMaxLength = 4000;

struct Replacement {
    QRegularExpression pattern;
    QString replacement;
};

// White space as script regular expressions define it (Unicode spaces and
// line separators, not only ASCII), so that a token after a no-break space is
// hidden too. PCRE's \s is ASCII-only without Unicode properties, and turning
// those on would also change what \b treats as a word. "{WS}" in a pattern
// stands for the members of that class, written inside brackets.
QString withUnicodeSpace(const char *pattern) {
    static const QString members = QStringLiteral(
        R"(\t\n\x{0b}\f\r \x{a0}\x{1680}\x{2000}-\x{200a}\x{2028}\x{2029}\x{202f}\x{205f}\x{3000}\x{feff})");
    return QString::fromLatin1(pattern).replace(QStringLiteral("{WS}"), members);
}

const std::vector<Replacement> &replacements() {
    using Re = QRegularExpression;
    const auto ci = Re::CaseInsensitiveOption;
    static const std::vector<Replacement> rules = {
        // Terminal colour codes go first: removed after the others, a code
        // inside a link or a token ("vle\x1b[0mss://...") would join the
        // pieces into a secret that no earlier step had seen.
        {Re(QStringLiteral(R"(\x1b\[[0-9;]*m)")), QString()},
        {Re(withUnicodeSpace(
                R"((?:vless|vmess|trojan|ss|ssr|hysteria2?|hy2|tuic|wireguard)://[^{WS}"<>]+)"),
            ci),
         QStringLiteral("[VPN profile hidden]")},
        {Re(withUnicodeSpace(R"(Bearer[{WS}]+[A-Za-z0-9._~+/=-]+)"), ci),
         QStringLiteral("Bearer [hidden]")},
        {Re(withUnicodeSpace(
                R"re(("(?:uuid|password|private_key|public_key|short_id|access_value|access_token|refresh_token|token|secret)"[{WS}]*:[{WS}]*)"[^"]*")re"),
            ci),
         QStringLiteral(R"(\1"[hidden]")")},
        {Re(withUnicodeSpace(R"(([?&](?:token|key|password|secret|uuid|pbk|sid)=)[^&{WS}]+)"), ci),
         QStringLiteral(R"(\1[hidden])")},
        {Re(QStringLiteral(R"(\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\b)"),
            ci),
         QStringLiteral("[id hidden]")},
        {Re(QStringLiteral(R"(\beyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\b)")),
         QStringLiteral("[token hidden]")},
        {Re(QStringLiteral(R"(/connect/[A-Za-z0-9_-]+)")), QStringLiteral("/connect/[hidden]")},
    };
    return rules;
}

// The advice texts are English source texts of the "ConnectionErrorSummary"
// context; the Russian ones come from the application's compiled table.
struct Advice {
    QStringList needles;
    const char *text;
};

const std::vector<Advice> &adviceTable() {
    static const std::vector<Advice> table = {
        {{QStringLiteral("401"), QStringLiteral("unauthorized")},
         QT_TRANSLATE_NOOP("ConnectionErrorSummary", "Sign in again, then retry the connection.")},
        {{QStringLiteral("subscription_expired"), QStringLiteral("no_active_subscription")},
         QT_TRANSLATE_NOOP("ConnectionErrorSummary", "Check your subscription in Profile.")},
        {{QStringLiteral("сервер не передаёт трафик")},
         QT_TRANSLATE_NOOP("ConnectionErrorSummary",
                           "The profile loaded, but the tunnel is not passing traffic. Retry or "
                           "choose another region.")},
        {{QStringLiteral("timeout"), QStringLiteral("timed out"), QStringLiteral("deadline")},
         QT_TRANSLATE_NOOP("ConnectionErrorSummary",
                           "The server did not respond in time. Check your internet or choose "
                           "another region.")},
        {{QStringLiteral("permission"), QStringLiteral("denied"), QStringLiteral("administrator")},
         QT_TRANSLATE_NOOP("ConnectionErrorSummary",
                           "VPN permission is missing. Allow the connection and try again.")},
    };
    return table;
}

const char *const kGeneralAdvice = QT_TRANSLATE_NOOP(
    "ConnectionErrorSummary", "Could not connect. Open Diagnostics to see the error details.");

// The summary names its language itself instead of following the installed
// translator, so it reads the Russian table on its own (loaded once, kept
// for the life of the program).
QString adviceText(const char *text, bool russian) {
    if (russian) {
        static const QTranslator *const table = [] {
            auto *translator = new QTranslator;
            if (!translator->load(QStringLiteral(":/i18n/app_ru.qm"))) {
                logWarning(lcShell(), QStringLiteral("The Russian texts are missing"));
            }
            return translator;
        }();
        const QString translated = table->translate("ConnectionErrorSummary", text);
        if (!translated.isEmpty()) {
            return translated;
        }
    }
    return QString::fromUtf8(text);
}

}  // namespace

QString redactDiagnosticText(const QString &text) {
    QString result = text;
    const std::vector<Replacement> &rules = replacements();
    // Removing one colour code can join two halves into another one
    // ("\x1b[\x1b[0m31m"), so that rule runs until nothing is left to remove.
    const Replacement &colourCodes = rules.front();
    for (qsizetype before = -1; before != result.size();) {
        before = result.size();
        result.replace(colourCodes.pattern, colourCodes.replacement);
    }
    for (auto rule = rules.begin() + 1; rule != rules.end(); ++rule) {
        result.replace(rule->pattern, rule->replacement);
    }
    if (result.size() > kMaxLength) {
        result.truncate(kMaxLength);
        result.append(QChar(0x2026));
    }
    return result;
}

QString redactVpnLog(const QString &text) {
    return redactDiagnosticText(text).trimmed();
}

QString connectionErrorSummary(const QString &errorText, bool russian) {
    const QString lower = errorText.toLower();
    for (const Advice &advice : adviceTable()) {
        for (const QString &needle : advice.needles) {
            if (lower.contains(needle)) {
                return adviceText(advice.text, russian);
            }
        }
    }
    return adviceText(kGeneralAdvice, russian);
}

QString connectionErrorSummary(const std::exception &error, bool russian) {
    return connectionErrorSummary(errorDisplayText(error), russian);
}

QString connectionErrorSummary(const std::exception_ptr &error, bool russian) {
    return connectionErrorSummary(errorDisplayText(error), russian);
}

}  // namespace corvane
