// libFuzzer target: hiding secrets in diagnostic text. It reads whatever the
// core or the service writes, so any text must come back at most 4000
// characters plus "…", and a text that was not cut must have nothing left to
// hide: hiding it again changes nothing. A nested colour code
// ("\x1b[0\x1b[1mm") loses only its inner code in one pass, so results that
// still hold an escape character are left out of that check.
// scripts/fuzz.sh runs this target with a short per-input time limit, so a
// slow pattern is a finding too.
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "core/utils/diagnostic_text.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString redacted = redactDiagnosticText(input);
    if (redacted.size() > 4001) {
        std::abort();
    }
    if (redacted.size() <= 4000 && !redacted.contains(QChar(0x1b)) &&
        redactDiagnosticText(redacted) != redacted) {
        std::abort();
    }
    if (redactVpnLog(input) != redacted.trimmed()) {
        std::abort();
    }
    return 0;
}
