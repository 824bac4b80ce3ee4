// The share-link parser: every message, the fields of each protocol, names,
// ids and creation times.
#include <QRegularExpression>
#include <QTest>
#include <chrono>

#include "features/keys/key_test_support.h"
#include "features/keys/services/vpn_key_parser.h"
#include "fixtures/test_support.h"

using namespace corvane;
using test::json;
using test::vmessLink;

// Registers std::optional<QString> with Qt's metatype system, which QTest::addColumn needs so the
// name column in fields_data can carry an absent name as well as a given one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The same id is written out literally inside vmessJson and in several expected JSON strings, so
// changing it means changing those texts too.
const char *const kUuid = "0f8e3d1a-1111-2222-3333-444455556666";

// Builds a VMess JSON object from fixed add, port and id members plus optional extras. Nothing is
// added for an empty argument; otherwise a comma and the converted extras go in before the closing
// brace. For example, vmessJson("'ps':'x'") gives the base members, then ",", then
// json("'ps':'x'"), then "}". The port here is the string '443', so these rows also cover a port
// given as text.
QByteArray vmessJson(const char *singleQuotedMembers) {
    return json(
               "{'v':'2','add':'vm.example','port':'443','id':'0f8e3d1a-1111-2222-3333-"
               "444455556666'") +
           (qstrlen(singleQuotedMembers) ? QByteArray(",") + json(singleQuotedMembers)
                                         : QByteArray()) +
           "}";
}

QString ss(const QByteArray &userInfo, const QString &rest) {
    return QStringLiteral("ss://") +
           QString::fromLatin1(
               userInfo.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           rest;
}

// Builds the legacy form, where the whole "method:password@host:port" text is encoded with the
// standard alphabet and padding. The suffix, such as "#Old", stays outside the encoding.
QString legacySs(const QByteArray &decoded, const QString &suffix = QString()) {
    return QStringLiteral("ss://") + QString::fromLatin1(decoded.toBase64()) + suffix;
}

// Wall-clock microseconds since the epoch, the unit the id's time part and createdAt are checked
// against. It is sampled before and after parsing to bracket the creation time.
qint64 nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Data-driven tests: each *_data slot fills a table and the slot of the same name runs once per
// row.
class VpnKeyParserTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an input with the full display text of what parse raises. Parser errors carry
    // the "VpnKeyParseException: " prefix, while errors from URI reading, percent-decoding and
    // JSON keep their own "FormatException: " text.
    void failures_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        const QString p = QStringLiteral("VpnKeyParseException: ");
        const QString scheme = p + "Scheme not found (vless://, vmess://, ...)";
        QTest::newRow("empty") << "" << p + "Empty input";
        // Input is trimmed before the emptiness check, so only whitespace counts as empty.
        QTest::newRow("blanks only") << "  \t\r\n " << p + "Empty input";
        // An empty text before "://" counts as no scheme, the same as a link without "://".
        QTest::newRow("starts with ://") << "://host:1" << scheme;
        QTest::newRow("no ://") << "vless:uuid@host:443" << scheme;
        QTest::newRow("unknown scheme")
            << "ftp://files.example"
            << p + "Unknown protocol \"ftp\". Supported: vless://, vmess://, trojan://, ss://";
        // The unknown scheme is quoted with its case as typed, after the surrounding blanks are
        // trimmed.
        QTest::newRow("unknown scheme as typed")
            << "  Wireguard://x "
            << p + "Unknown protocol \"Wireguard\". Supported: vless://, vmess://, trojan://, "
                   "ss://";
        // The scheme is everything before the first "://", spaces included, so prose around a link
        // is not skipped.
        QTest::newRow("scheme is text before the first ://")
            << "see https://x.example"
            << p + "Unknown protocol \"see https\". Supported: vless://, vmess://, trojan://, "
                   "ss://";

        // VLESS, in the order of the checks.
        QTest::newRow("vless no user") << "vless://@example.com:443" << p + "VLESS: UUID not found";
        QTest::newRow("vless nothing at all") << "vless://" << p + "VLESS: UUID not found";
        // The user part is checked first, so the missing server and port 0 in this input are never
        // reported.
        QTest::newRow("vless user checked first") << "vless://@:0" << p + "VLESS: UUID not found";
        QTest::newRow("vless no server")
            << QStringLiteral("vless://%1@:443").arg(kUuid) << p + "VLESS: server not found";
        QTest::newRow("vless no port")
            << QStringLiteral("vless://%1@example.com").arg(kUuid) << p + "VLESS: port not found";
        // An empty port after the colon is reported the same way as a missing port.
        QTest::newRow("vless empty port")
            << QStringLiteral("vless://%1@example.com:?type=ws").arg(kUuid)
            << p + "VLESS: port not found";
        // Port 0 is treated as "not found", not as a separate invalid-port error.
        QTest::newRow("vless port 0")
            << QStringLiteral("vless://%1@example.com:0").arg(kUuid) << p + "VLESS: port not found";
        // Errors of the URI reader and of percent-decoding keep their own text.
        QTest::newRow("vless port not a number")
            << QStringLiteral("vless://%1@example.com:44x").arg(kUuid)
            << "FormatException: Invalid port";
        QTest::newRow("vless blank in host")
            << QStringLiteral("vless://%1@exa mple.com:443").arg(kUuid)
            << "FormatException: Illegal character in host";
        QTest::newRow("vless bad ipv6") << QStringLiteral("vless://%1@[zz::1]:443").arg(kUuid)
                                        << "FormatException: Illegal IPv6 address";
        // The percent-decoded user must be valid UTF-8; the decoding error is raised as it is,
        // without the VLESS prefix.
        QTest::newRow("vless user not utf-8")
            << "vless://%FF%FE@example.com:443"
            << "FormatException: Invalid UTF-8 in percent-encoded text";
        QTest::newRow("vless query not utf-8")
            << QStringLiteral("vless://%1@example.com:443?sni=%C3").arg(kUuid)
            << "FormatException: Invalid UTF-8 in percent-encoded text";

        QTest::newRow("trojan no password")
            << "trojan://@t.example:443" << p + "Trojan: password not found";
        QTest::newRow("trojan no server")
            << "trojan://secret@:443" << p + "Trojan: server not found";
        QTest::newRow("trojan no port")
            << "trojan://secret@t.example#x" << p + "Trojan: port not found";

        // Every failure while turning a VMess payload into an object, JSON errors included, is
        // wrapped in this message with the inner display text in parentheses.
        const QString vmessBase64 = p + "VMess: failed to decode base64 (";
        QTest::newRow("vmess not base64")
            << "vmess://%%%%" << vmessBase64 + "FormatException: Invalid base64 data)";
        // An empty payload decodes to no bytes, so the failure comes from the JSON reader at
        // character 1.
        QTest::newRow("vmess empty payload")
            << "vmess://"
            << vmessBase64 + "FormatException: Unexpected end of input (at character 1))";
        // A final base64 group with a single character cannot make a whole byte and is rejected.
        QTest::newRow("vmess lone character in last group")
            << "vmess://eyJhIjoxfQAAA" << vmessBase64 + "FormatException: Invalid base64 data)";
        // Extra "==" after output that is already padded is rejected, not stripped.
        QTest::newRow("vmess padding is not stripped")
            << "vmess://" + QString::fromLatin1(QByteArray("{}").toBase64()) + "=="
            << vmessBase64 + "FormatException: Invalid base64 data)";
        // A line break inside the base64 text is not skipped.
        QTest::newRow("vmess line break inside")
            << "vmess://" + QString::fromLatin1(vmessJson("").toBase64()).insert(8, "\n")
            << vmessBase64 + "FormatException: Invalid base64 data)";
        // A JSON array is valid JSON but not an object, so the parser's own "invalid JSON" error
        // appears inside the wrapper. A JSON string is rejected the same way in the next row.
        QTest::newRow("vmess list payload")
            << vmessLink(vmessJson("").prepend('[').append(']'))
            << vmessBase64 + "VpnKeyParseException: VMess: invalid JSON)";
        QTest::newRow("vmess text payload")
            << vmessLink("\"add\"") << vmessBase64 + "VpnKeyParseException: VMess: invalid JSON)";
        // Text that is not JSON at all fails in the JSON reader, whose FormatException text is
        // wrapped.
        QTest::newRow("vmess not json")
            << vmessLink("add=x")
            << vmessBase64 + "FormatException: Unexpected character (at character 1))";
        // Like the three rows that follow, this one feeds a byte sequence named by its row title.
        // The decoded payload bytes are checked strictly as UTF-8 before any JSON is read.
        QTest::newRow("vmess overlong utf-8")
            << vmessLink("{\"ps\":\"\xC0\xAF\"}")
            << vmessBase64 + "FormatException: Invalid UTF-8 in decoded data)";
        QTest::newRow("vmess encoded surrogate")
            << vmessLink("{\"ps\":\"\xED\xA0\x80\"}")
            << vmessBase64 + "FormatException: Invalid UTF-8 in decoded data)";
        QTest::newRow("vmess cut utf-8")
            << vmessLink("{\"ps\":\"\xE2\x82\"}")
            << vmessBase64 + "FormatException: Invalid UTF-8 in decoded data)";
        QTest::newRow("vmess beyond unicode")
            << vmessLink("{\"ps\":\"\xF4\x90\x80\x80\"}")
            << vmessBase64 + "FormatException: Invalid UTF-8 in decoded data)";
        // The fragment is decoded before the payload, so its bad escape wins over the invalid
        // base64.
        QTest::newRow("vmess bad fragment escape comes first")
            << "vmess://%%%%#%FF"
            << "FormatException: Invalid UTF-8 in percent-encoded text";
        // VMess members are checked in the order add, port, id; a missing add fails first even
        // though port and id are present.
        QTest::newRow("vmess no server")
            << vmessLink(json("{'port':443,'id':'u'}")) << p + "VMess: server (add) is empty";
        QTest::newRow("vmess server checked before port")
            << vmessLink(json("{'add':'','port':0}")) << p + "VMess: server (add) is empty";
        // A JSON null add counts as empty.
        QTest::newRow("vmess null server") << vmessLink(json("{'add':null,'port':443,'id':'u'}"))
                                           << p + "VMess: server (add) is empty";
        QTest::newRow("vmess port 0")
            << vmessLink(json("{'add':'h','port':0,'id':'u'}")) << p + "VMess: invalid port";
        // Port may be a JSON integer or a string holding one. A negative value, missing member,
        // word, real number such as 443.0 or out-of-range value all give "invalid port".
        QTest::newRow("vmess port negative")
            << vmessLink(json("{'add':'h','port':'-1','id':'u'}")) << p + "VMess: invalid port";
        QTest::newRow("vmess port missing")
            << vmessLink(json("{'add':'h','id':'u'}")) << p + "VMess: invalid port";
        QTest::newRow("vmess port text")
            << vmessLink(json("{'add':'h','port':'https','id':'u'}")) << p + "VMess: invalid port";
        QTest::newRow("vmess port real number")
            << vmessLink(json("{'add':'h','port':443.0,'id':'u'}")) << p + "VMess: invalid port";
        QTest::newRow("vmess port too large")
            << vmessLink(json("{'add':'h','port':99999999999,'id':'u'}"))
            << p + "VMess: invalid port";
        // An absent id and an empty id give the same message.
        QTest::newRow("vmess no id")
            << vmessLink(json("{'add':'h','port':443}")) << p + "VMess: UUID (id) is empty";
        QTest::newRow("vmess empty id")
            << vmessLink(json("{'add':'h','port':443,'id':''}")) << p + "VMess: UUID (id) is empty";

        // SS checks, in order: the user info must contain a colon, then host:port must be present,
        // then the server must be non-empty, then the port must be valid, then the method must be
        // non-empty.
        QTest::newRow("ss base64 user without colon")
            << ss("aes-256-gcm", "@host:8388") << p + "SS: method:password not found";
        // Plain user info is percent-decoded; the decoded text still needs a colon.
        QTest::newRow("ss plain user without colon")
            << "ss://no%20colon@host:8388" << p + "SS: method:password not found";
        QTest::newRow("ss plain user not utf-8")
            << "ss://m%FF:pw@host:8388"
            << "FormatException: Invalid UTF-8 in percent-encoded text";
        // The colon inside the query does not count as a port separator.
        QTest::newRow("ss no port")
            << ss("aes-256-gcm:pw", "@host/?plugin=a:b") << p + "SS: server:port not found";
        QTest::newRow("ss empty server")
            << ss("aes-256-gcm:pw", "@:8388") << p + "SS: server is empty";
        // Server is checked before the port, so the bad port here is never reported.
        QTest::newRow("ss empty server before bad port")
            << ss("aes-256-gcm:pw", "@:abc") << p + "SS: server is empty";
        QTest::newRow("ss port 0") << ss("aes-256-gcm:pw", "@host:0") << p + "SS: invalid port";
        QTest::newRow("ss port -1") << ss("aes-256-gcm:pw", "@host:-1") << p + "SS: invalid port";
        QTest::newRow("ss port abc") << ss("aes-256-gcm:pw", "@host:abc") << p + "SS: invalid port";
        QTest::newRow("ss empty port") << ss("aes-256-gcm:pw", "@host:") << p + "SS: invalid port";
        QTest::newRow("ss empty method") << ss(":pw", "@host:8388") << p + "SS: method is empty";
        // Port is checked before the method, so port 0 is reported even though the method is empty
        // too.
        QTest::newRow("ss port checked before method")
            << ss(":pw", "@host:0") << p + "SS: invalid port";
        // A legacy payload that is not base64 gives the generic "unrecognized format".
        QTest::newRow("ss legacy not base64") << "ss://not*base64" << p + "SS: unrecognized format";
        // Nothing at all is valid (empty) base64 and fails on its shape.
        QTest::newRow("ss nothing") << "ss://" << p + "SS: invalid format method:pass@host:port";
        // In the decoded legacy text an '@' before the first colon breaks the
        // method:pass@host:port shape.
        QTest::newRow("ss legacy at before colon")
            << legacySs("method@host:8388:pw") << p + "SS: invalid format method:pass@host:port";
        QTest::newRow("ss legacy no at")
            << legacySs("aes-256-gcm:pw") << p + "SS: invalid format method:pass@host:port";
        QTest::newRow("ss legacy no colon")
            << legacySs("aes-256-gcm@host") << p + "SS: invalid format method:pass@host:port";
        // A legacy text with the right shape but no port after the host reports "host:port not
        // found", a different message from the SIP002 one.
        QTest::newRow("ss legacy no port")
            << legacySs("aes-256-gcm:pw@host") << p + "SS: host:port not found";
        QTest::newRow("ss legacy empty server")
            << legacySs("aes-256-gcm:pw@:8388") << p + "SS: server is empty";
        QTest::newRow("ss legacy bad port")
            << legacySs("aes-256-gcm:pw@host:x") << p + "SS: invalid port";
        // A bad escape in an SS fragment raises the decoding error; for VLESS such a fragment is
        // kept as written.
        QTest::newRow("ss bad fragment escape")
            << ss("aes-256-gcm:pw", "@host:8388#%E2%82")
            << "FormatException: Invalid UTF-8 in percent-encoded text";
    }

    // raisedText runs the call and returns the display text of what it raised, so the prefix is
    // compared along with the message.
    void failures() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(test::raisedText([&] { VpnKeyParser::parse(input); }), expected);
    }

    // The screen shows message(); other errors by their display text.
    void parseExceptionCarriesMessage() {
        // message() holds only the parser's text, while what() adds the class-name prefix, as the
        // failure rows compare.
        try {
            VpnKeyParser::parse(QStringLiteral("ss://not*base64"));
            QFAIL("no exception");
        } catch (const VpnKeyParseException &error) {
            QCOMPARE(error.message(), QStringLiteral("SS: unrecognized format"));
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("VpnKeyParseException: SS: unrecognized format"));
        }
    }

    // The expected column lists only the toJson members a row checks; members left out are not
    // compared.
    void fields_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QByteArray>("expected");  // members of toJson to compare

        // An empty optional means parse gets no name argument.
        const std::optional<QString> none;
        const QString vless = QStringLiteral("vless://%1@example.com:443").arg(kUuid);

        // With nothing in the query, a VLESS key has security none, transport tcp, tls false and a
        // name of "VLESS " plus the server. Fields the link does not set come out null.
        QTest::newRow("vless minimal")
            << vless << none
            << json(
                   "{'name':'VLESS example.com','protocol':'vless','server':'example.com',"
                   "'port':443,'uuid':'0f8e3d1a-1111-2222-3333-444455556666','password':null,"
                   "'method':null,'alterId':null,'security':'none','transport':'tcp',"
                   "'tls':false,'sni':null,'fingerprint':null,'publicKey':null,'shortId':null,"
                   "'flow':null,'path':null,'host':null,'serviceName':null,'note':null}");
        // Surrounding blanks and line ends are trimmed, and rawUri holds the trimmed text.
        QTest::newRow("vless trimmed")
            << "  " + vless + "?type=ws \r\n"
            << none
            << json(
                   "{'rawUri':'vless://0f8e3d1a-1111-2222-3333-444455556666@example.com:443?"
                   "type=ws','transport':'ws'}");
        // rawUri keeps the input's case, while server and the default name use the host in lower
        // case.
        QTest::newRow("vless capitals in scheme kept in rawUri")
            << QStringLiteral("VLESS://%1@Example.COM:8443").arg(kUuid) << none
            << json(
                   "{'rawUri':'VLESS://0f8e3d1a-1111-2222-3333-444455556666@Example.COM:8443',"
                   "'server':'example.com','port':8443,'name':'VLESS example.com'}");
        // Security and type are lower-cased, but the key, short id, fingerprint and flow are kept
        // as written. Reality sets tls true.
        QTest::newRow("vless reality")
            << vless +
                   "?security=REALITY&type=TCP&pbk=PubKey&sid=Ab12&fp=Chrome"
                   "&flow=xtls-rprx-vision&sni=www.example.org"
            << none
            << json(
                   "{'security':'reality','tls':true,'transport':'tcp','publicKey':'PubKey',"
                   "'shortId':'Ab12','fingerprint':'Chrome','flow':'xtls-rprx-vision',"
                   "'sni':'www.example.org'}");
        // serviceName is read before service-name, so it wins when both are present.
        QTest::newRow("vless tls grpc")
            << vless + "?security=tls&type=grpc&serviceName=svc&service-name=other" << none
            << json("{'security':'tls','tls':true,'transport':'grpc','serviceName':'svc'}");
        QTest::newRow("vless service-name fallback")
            << vless + "?type=grpc&service-name=alt" << none << json("{'serviceName':'alt'}");
        // An unknown VLESS security is lower-cased and kept, and tls stays false. Trojan treats
        // xtls as TLS, as a row further down shows.
        QTest::newRow("vless unknown security kept")
            << vless + "?security=XTLS" << none << json("{'security':'xtls','tls':false}");
        // peer is used for sni only when sni is absent; an empty sni that is present still hides
        // it.
        QTest::newRow("vless peer when sni missing")
            << vless + "?peer=p.example" << none << json("{'sni':'p.example'}");
        QTest::newRow("vless empty sni hides peer")
            << vless + "?sni=&peer=p.example" << none << json("{'sni':''}");
        // Query values are form-decoded: '+' becomes a space and escapes such as %2F and %3F are
        // decoded.
        QTest::newRow("vless form decoding")
            << vless + "?type=ws&path=%2Fa+b%3Fx&host=h.example" << none
            << json("{'path':'/a b?x','host':'h.example'}");
        QTest::newRow("vless user percent-decoded")
            << "vless://a%40b@example.com:443" << none << json("{'uuid':'a@b'}");
        // For VLESS the IPv6 brackets are dropped and the address is lower-cased; SS keeps the
        // brackets.
        QTest::newRow("vless ipv6")
            << QStringLiteral("vless://%1@[2001:DB8::1]:443").arg(kUuid) << none
            << json("{'server':'2001:db8::1','name':'VLESS 2001:db8::1'}");
        // The percent-decoded fragment, here including multi-byte UTF-8, becomes the name.
        QTest::newRow("vless fragment name")
            << vless + "#My%20Server%20%F0%9F%87%A9%F0%9F%87%AA" << none
            << json("{'name':'My Server \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA'}");
        // An empty VLESS fragment falls back to the default name; VMess treats it as an empty
        // name.
        QTest::newRow("vless empty fragment")
            << vless + "#" << none << json("{'name':'VLESS example.com'}");
        // A VLESS fragment that does not decode to UTF-8 is used as the name exactly as written
        // instead of raising.
        QTest::newRow("vless fragment not utf-8 kept as written")
            << vless + "#Bad%FF" << none << json("{'name':'Bad%FF'}");
        // A name argument overrides the fragment.
        QTest::newRow("vless name argument wins")
            << vless + "#Fragment" << std::optional<QString>("Mine") << json("{'name':'Mine'}");

        // The password is percent-decoded, so %40 becomes '@'.
        const QString trojan = QStringLiteral("trojan://s3cr%40t@t.example:443");
        // Trojan defaults to security tls with tls true.
        QTest::newRow("trojan default")
            << trojan << none
            << json(
                   "{'name':'Trojan t.example','protocol':'trojan','server':'t.example',"
                   "'port':443,'uuid':null,'password':'s3cr@t','security':'tls','tls':true,"
                   "'transport':'tcp','sni':null}");
        // Security is matched without regard to case; none gives tls false.
        QTest::newRow("trojan security none")
            << trojan + "?security=None" << none << json("{'security':'none','tls':false}");
        QTest::newRow("trojan security xtls")
            << trojan + "?security=xtls" << none << json("{'security':'xtls','tls':true}");
        // For Trojan the reality-only members are not read and stay null. Fingerprint, a
        // lower-cased type, path and host are read, and an empty sni still hides peer.
        QTest::newRow("trojan reality fields not read")
            << trojan +
                   "?security=reality&pbk=k&sid=s&flow=f&fp=firefox&type=WS&path=/p&host=h"
                   "&sni=&peer=x"
            << none
            << json(
                   "{'security':'reality','tls':true,'publicKey':null,'shortId':null,"
                   "'flow':null,'fingerprint':'firefox','transport':'ws','path':'/p','host':'h',"
                   "'sni':''}");
        QTest::newRow("trojan fragment")
            << trojan + "#T%C3%BCrkiye" << none << json("{'name':'T\xC3\xBCrkiye'}");

        // ps gives the name and aid becomes an integer. scy is kept as written, while net is
        // lower-cased and tls is matched without regard to case. fp is not read, so fingerprint
        // stays null, and with no serviceName member the path is copied into serviceName.
        QTest::newRow("vmess full")
            << vmessLink(vmessJson("'ps':'From ps','aid':'2','scy':'AES-128-GCM','net':'WS',"
                                   "'type':'none','host':'h.example','path':'/ws','tls':'TLS',"
                                   "'sni':'s.example','fp':'chrome','alpn':'h2'"))
            << none
            << json(
                   "{'name':'From ps','protocol':'vmess','server':'vm.example','port':443,"
                   "'uuid':'0f8e3d1a-1111-2222-3333-444455556666','alterId':2,"
                   "'security':'AES-128-GCM','transport':'ws','tls':true,'sni':'s.example',"
                   "'path':'/ws','host':'h.example','serviceName':'/ws','fingerprint':null,"
                   "'publicKey':null,'shortId':null,'flow':null,'password':null,"
                   "'method':null}");
        // Missing members give alterId 0, security auto, transport tcp and a name of "VMess " plus
        // the server.
        QTest::newRow("vmess defaults")
            << vmessLink(vmessJson("")) << none
            << json(
                   "{'name':'VMess vm.example','alterId':0,'security':'auto','transport':'tcp',"
                   "'tls':false,'sni':null,'path':null,'host':null,'serviceName':null}");
        QTest::newRow("vmess port as number")
            << vmessLink(json("{'add':'h','port':8443,'id':'u'}")) << none << json("{'port':8443}");
        // Non-string JSON values are turned into text, so 12345 becomes '12345' and true becomes
        // 'true'. aid may be a JSON number.
        QTest::newRow("vmess values as numbers and flags")
            << vmessLink(json("{'add':'h','port':443,'id':12345,'aid':3,'ps':true,'path':7}"))
            << none
            << json("{'uuid':'12345','alterId':3,'name':'true','path':'7','serviceName':'7'}");
        // A padded payload in the standard alphabet and an unpadded url-safe one, in the next row,
        // decode to the same name.
        QTest::newRow("vmess padded standard alphabet")
            << "vmess://" + test::base64(vmessJson("'ps':'a>>>?>?'")) << none
            << json("{'name':'a>>>?>?'}");
        QTest::newRow("vmess unpadded url-safe")
            << vmessLink(vmessJson("'ps':'a>>>?>?'")) << none << json("{'name':'a>>>?>?'}");
        // vmessLink's second argument is a suffix. An empty fragment gives an empty name rather
        // than the ps value or a default.
        QTest::newRow("vmess empty fragment gives empty name")
            << vmessLink(vmessJson("'ps':'From ps'"), "#") << none << json("{'name':''}");
        QTest::newRow("vmess fragment over ps")
            << vmessLink(vmessJson("'ps':'From ps'"), "#Frag%20name") << none
            << json("{'name':'Frag name'}");
        QTest::newRow("vmess name argument over fragment")
            << vmessLink(vmessJson("'ps':'From ps'"), "#Frag") << std::optional<QString>("Given")
            << json("{'name':'Given'}");
        // An empty ps is used as the name as it is; no default name replaces it.
        QTest::newRow("vmess empty ps is a name")
            << vmessLink(vmessJson("'ps':''")) << none << json("{'name':''}");
        QTest::newRow("vmess grpc path becomes service name")
            << vmessLink(vmessJson("'net':'grpc','path':'svc'")) << none
            << json("{'transport':'grpc','path':'svc','serviceName':'svc'}");
        // An empty serviceName member that is present stops the fallback to path and is itself
        // turned into null.
        QTest::newRow("vmess empty service name does not fall back")
            << vmessLink(vmessJson("'net':'grpc','serviceName':'','path':'svc'")) << none
            << json("{'serviceName':null,'path':'svc'}");
        // Empty sni, host and path come out null, unlike an empty scy, which is kept.
        QTest::newRow("vmess empty texts are absent")
            << vmessLink(vmessJson("'sni':'','host':'','path':''")) << none
            << json("{'sni':null,'host':null,'path':null,'serviceName':null}");
        // A tls value of reality counts as TLS, while none does not.
        QTest::newRow("vmess tls reality")
            << vmessLink(vmessJson("'tls':'reality'")) << none << json("{'tls':true}");
        QTest::newRow("vmess tls none")
            << vmessLink(vmessJson("'tls':'none'")) << none << json("{'tls':false}");
        // An aid that is not a number gives alterId 0 rather than an error.
        QTest::newRow("vmess bad aid")
            << vmessLink(vmessJson("'aid':'x'")) << none << json("{'alterId':0}");
        QTest::newRow("vmess empty scy kept")
            << vmessLink(vmessJson("'scy':''")) << none << json("{'security':''}");
        QTest::newRow("vmess capital scheme")
            << "VMess://" + vmessLink(vmessJson("")).mid(8) << none
            << json("{'protocol':'vmess','server':'vm.example'}");

        // The decoded user info is split at the first colon, so the password keeps its own colon.
        // The "/" path and the plugin query are ignored. The protocol name is shadowsocks, and
        // security and alterId are null.
        QTest::newRow("ss sip002 example")
            << "ss://" + test::base64("aes-256-gcm:pa:ss") + "@host:8388/?plugin=x#My%20Key" << none
            << json(
                   "{'name':'My Key','protocol':'shadowsocks','server':'host','port':8388,"
                   "'method':'aes-256-gcm','password':'pa:ss','uuid':null,'security':null,"
                   "'transport':'tcp','tls':false,'sni':null,'alterId':null}");
        // Plain user info is percent-decoded, and %40 and %3A in the password come back as '@' and
        // ':'.
        QTest::newRow("ss plain user-info")
            << "ss://chacha20-ietf-poly1305:p%40ss%3Aw@ss.example:443" << none
            << json(
                   "{'method':'chacha20-ietf-poly1305','password':'p@ss:w',"
                   "'server':'ss.example','port':443,'name':'SS ss.example'}");
        QTest::newRow("ss url-safe user-info")
            << ss("2022-blake3-aes-128-gcm:a>b?c", "@h:1") << none
            << json("{'method':'2022-blake3-aes-128-gcm','password':'a>b?c'}");
        // SS keeps the brackets of an IPv6 server, including in the default name.
        QTest::newRow("ss ipv6 keeps brackets")
            << ss("aes-128-gcm:pw", "@[2001:db8::1]:8388") << none
            << json("{'server':'[2001:db8::1]','port':8388,'name':'SS [2001:db8::1]'}");
        // A query directly after the port, with no slash, is also stripped before the port is
        // read.
        QTest::newRow("ss query without slash")
            << ss("aes-128-gcm:pw", "@h.example:8388?plugin=obfs-local%3Bobfs%3Dhttp") << none
            << json("{'server':'h.example','port':8388}");
        QTest::newRow("ss legacy")
            << legacySs("aes-128-gcm:pw@legacy.example:8388", "#Old") << none
            << json(
                   "{'method':'aes-128-gcm','password':'pw','server':'legacy.example',"
                   "'port':8388,'name':'Old'}");
        // In legacy text the port follows the last colon, so colons in an IPv6 host stay in the
        // server.
        QTest::newRow("ss legacy last colon splits")
            << legacySs("aes-128-gcm:pw@2001:db8::1:8388") << none
            << json("{'server':'2001:db8::1','port':8388}");
        // The published legacy example: its password holds both "@" and ":".
        QTest::newRow("ss legacy password with at and colon")
            << QStringLiteral("ss://YmYtY2ZiOnRlc3QvIUAjOkAxOTIuMTY4LjEwMC4xOjg4ODg") << none
            << json(
                   "{'method':'bf-cfb','password':'test/!@#:','server':'192.168.100.1',"
                   "'port':8888,'name':'SS 192.168.100.1'}");
        // The method ends at the first colon, and the row above shows the host part begins after
        // the last '@', so ':' and '@' may both appear in the password.
        QTest::newRow("ss legacy colon in password")
            << legacySs("aes-128-gcm:a:b@h.example:8388") << none
            << json("{'method':'aes-128-gcm','password':'a:b','server':'h.example'}");
        // An empty SS fragment falls back to the default name "SS " plus the server.
        QTest::newRow("ss empty fragment")
            << ss("aes-128-gcm:pw", "@h:1#") << none << json("{'name':'SS h'}");
        QTest::newRow("ss name argument")
            << ss("aes-128-gcm:pw", "@h:1#Frag") << std::optional<QString>("Given")
            << json("{'name':'Given'}");
        QTest::newRow("ss capital scheme") << "Ss://" + ss("aes-128-gcm:pw", "@h:1").mid(5) << none
                                           << json("{'protocol':'shadowsocks','server':'h'}");
    }

    // Each listed member is compared as compact JSON prefixed by its key, so a mismatch names the
    // member. A member missing from toJson fails with its key.
    void fields() {
        QFETCH(QString, input);
        QFETCH(std::optional<QString>, name);
        QFETCH(QByteArray, expected);

        const ExternalVpnKey key = VpnKeyParser::parse(input, name);
        const JsonObject actual = key.toJson();
        const JsonValue wanted = parseJson(expected);
        QVERIFY(wanted.isObject());
        for (const JsonMember &member : wanted.toObject()) {
            const JsonValue *value = actual.find(member.key);
            QVERIFY2(value, qPrintable(member.key));
            QCOMPARE(member.key + "=" + QString::fromUtf8(toCompactJson(*value)),
                     member.key + "=" + QString::fromUtf8(toCompactJson(member.value)));
        }
        // On every row rawUri equals the trimmed input and note is left unset.
        QCOMPARE(key.rawUri, input.trimmed());
        QVERIFY(!key.note.has_value());
    }

    // The id is "k_" + t + "_" + r in base 36, t the creation time in
    // microseconds and r one linear congruential step on its low 32 bits.
    void idAndCreationTime() {
        // The two samples bracket both parses, so each id's time must fall between them.
        const qint64 before = nowMicros();
        // Two parses of the same short SIP002 link must each get an id and createdAt of their own.
        const ExternalVpnKey first = VpnKeyParser::parse(QStringLiteral("ss://YTpi@h:1"));
        const ExternalVpnKey second = VpnKeyParser::parse(QStringLiteral("ss://YTpi@h:1"));
        const qint64 after = nowMicros();

        // Static, so the pattern is compiled once across runs.
        static const QRegularExpression shape(QStringLiteral("^k_([0-9a-z]+)_([0-9a-z]+)$"));
        for (const ExternalVpnKey &key : {first, second}) {
            const QRegularExpressionMatch match = shape.match(key.id);
            QVERIFY2(match.hasMatch(), qPrintable(key.id));
            bool ok = false;
            // The time part is read back in base 36; it must parse and lie inside the bracketed
            // window.
            const qint64 t = match.captured(1).toLongLong(&ok, 36);
            QVERIFY(ok);
            QVERIFY(t >= before && t <= after);
            // Recomputes r from t. The low 32 bits times 1103515245 stays below 2^64, so no bits
            // are lost before the modulo by 2^31. For example, if those bits are 0, r = 12345,
            // which is "9ix" in base 36.
            const quint64 r =
                ((quint64(t) & 0xFFFFFFFFULL) * 1103515245ULL + 12345ULL) % (1ULL << 31);
            QCOMPARE(match.captured(2), QString::number(r, 36));
            QVERIFY(key.createdAt.has_value());
            // createdAt is the same microsecond value as the id's time part, not a separate
            // reading of the clock.
            QCOMPARE(key.createdAt->toMicrosecondsSinceEpoch(), t);
        }
    }

    // Schemes are given in mixed case to show that fromScheme ignores case, while name and label
    // are exact.
    void protocolNames_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("vless") << int(VpnKeyProtocol::Vless) << "vless"
                               << "VLESS"
                               << "VLESS";
        QTest::newRow("vmess") << int(VpnKeyProtocol::Vmess) << "vmess"
                               << "VMess"
                               << "vmess";
        QTest::newRow("trojan") << int(VpnKeyProtocol::Trojan) << "trojan"
                                << "Trojan"
                                << "TroJan";
        QTest::newRow("shadowsocks") << int(VpnKeyProtocol::Shadowsocks) << "shadowsocks"
                                     << "Shadowsocks"
                                     << "sS";
    }

    void protocolNames() {
        QFETCH(int, value);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, scheme);
        // Builds the protocol from the raw enumerator value carried in the int column.
        const VpnKeyProtocol protocol(static_cast<VpnKeyProtocol::Value>(value));
        QCOMPARE(protocol.name(), name);
        QCOMPARE(protocol.label(), label);
        QCOMPARE(protocol.toString(), "VpnKeyProtocol." + name);
        QCOMPARE(int(VpnKeyProtocol::fromName(name)), value);
        // values() is ordered so that each enumerator sits at the index equal to its value.
        QCOMPARE(int(VpnKeyProtocol::values().at(value)), value);
        const auto fromScheme = VpnKeyProtocol::fromScheme(scheme);
        QVERIFY(fromScheme.has_value());
        QCOMPARE(int(*fromScheme), value);
    }

    // fromName falls back to Vless on any miss, including wrong case and an empty name. fromScheme
    // returns an empty optional instead, and the protocol name shadowsocks is not accepted as a
    // scheme.
    void protocolLookupMisses() {
        QCOMPARE(int(VpnKeyProtocol::fromName(QStringLiteral("wireguard"))),
                 int(VpnKeyProtocol::Vless));
        QCOMPARE(int(VpnKeyProtocol::fromName(QStringLiteral("VMESS"))),
                 int(VpnKeyProtocol::Vless));
        QCOMPARE(int(VpnKeyProtocol::fromName(QString())), int(VpnKeyProtocol::Vless));
        QVERIFY(!VpnKeyProtocol::fromScheme(QStringLiteral("shadowsocks")));
        QVERIFY(!VpnKeyProtocol::fromScheme(QString()));
        // Only ASCII letters fold: the long s is not an s.
        QVERIFY(!VpnKeyProtocol::fromScheme(QStringLiteral("\u017Fs")));
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// slots.
QTEST_GUILESS_MAIN(VpnKeyParserTest)
#include "tst_vpn_key_parser.moc"
