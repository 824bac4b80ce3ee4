// Support tickets: the strict records, the failure wrapper, the dates, and
// the list and thread holders against the service fake.

#include <QtTest>

#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/http/http_error.h"
#include "features/support/models/support_models.h"
#include "features/support/models/support_text.h"
#include "features/support/providers/support_providers.h"
#include "features/support/services/support_service.h"
#include "fixtures/await_task.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;

namespace {

JsonObject parseObject(const QByteArray &json) {
    return parseJson(json).toObject();
}

// Fixed "now" handed to every parser and to the relative-date formatter, so fallback dates and the
// "ago" texts never depend on the real clock; rows that expect no readable date expect exactly
// this value.
const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

}  // namespace

class TestSupport : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a ticket record with whether SupportTicket::fromJson accepts it; the body,
    // status, priority and date columns are compared only for rows that parse.
    void tickets_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QDateTime>("date");

        // The expected date follows a chain: updated_at when it reads as a date, else created_at,
        // else kNow; these two constants are the first two links.
        const QDateTime updated(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        const QDateTime created(QDate(2026, 2, 28), QTime(9, 30), Qt::UTC);
        QTest::newRow("full") << QByteArray(R"({"id": 3, "subject": "S", "body": "B",
            "status": "in_progress", "priority": "high",
            "created_at": "2026-02-28T09:30:00Z", "updated_at": "2026-03-01T10:00:00Z"})")
                              << true << "B"
                              << "in_progress"
                              << "high" << updated;
        // With only an id, body is empty, status reads "open", priority "normal", and the date
        // falls back to kNow.
        QTest::newRow("defaults") << QByteArray(R"({"id": 3})") << true << ""
                                  << "open"
                                  << "normal" << kNow;
        // An empty body is filled from the first message's body, "First", not from the second.
        QTest::newRow("body from the first message")
            << QByteArray(R"({"id": 3, "body": "", "messages": [{"id": 1, "body": "First"},
                 {"id": 2, "body": "Second"}], "created_at": "2026-02-28T09:30:00Z"})")
            << true << "First"
            << "open"
            << "normal" << created;
        // An updated_at that is a string but not a date is not an error; the date moves on to
        // created_at.
        QTest::newRow("unreadable updated_at falls back")
            << QByteArray(
                   R"({"id": 3, "updated_at": "soon", "created_at": "2026-02-28T09:30:00Z"})")
            << true << ""
            << "open"
            << "normal" << created;
        // JSON null counts as a missing member, so the defaults apply instead of a FormatError.
        QTest::newRow("null members read as missing")
            << QByteArray(R"({"id": 3, "subject": null, "status": null, "updated_at": null})")
            << true << ""
            << "open"
            << "normal" << kNow;
        // Every row from here on must throw FormatError: no id, an id that is text or has a
        // fraction, a string member holding a number, or messages that is not an array. Their
        // expected columns are never compared.
        QTest::newRow("id missing") << QByteArray(R"({"subject": "S"})") << false << ""
                                    << ""
                                    << "" << QDateTime();
        QTest::newRow("id as text") << QByteArray(R"({"id": "3"})") << false << ""
                                    << ""
                                    << "" << QDateTime();
        QTest::newRow("id with a fraction") << QByteArray(R"({"id": 3.5})") << false << ""
                                            << ""
                                            << "" << QDateTime();
        QTest::newRow("subject a number") << QByteArray(R"({"id": 3, "subject": 5})") << false << ""
                                          << ""
                                          << "" << QDateTime();
        QTest::newRow("date a number") << QByteArray(R"({"id": 3, "updated_at": 5})") << false << ""
                                       << ""
                                       << "" << QDateTime();
        QTest::newRow("messages not a list")
            << QByteArray(R"({"id": 3, "messages": "x"})") << false << ""
            << ""
            << "" << QDateTime();
    }

    void tickets() {
        QFETCH(QByteArray, json);
        QFETCH(bool, parses);
        QFETCH(QString, body);
        QFETCH(QString, status);
        QFETCH(QString, priority);
        QFETCH(QDateTime, date);
        // Every fixture is a JSON object literal, so taking the object form is all the parser
        // needs.
        const JsonObject object = parseObject(json);
        if (!parses) {
            QVERIFY_THROWS_EXCEPTION(FormatError, SupportTicket::fromJson(object, kNow));
            return;
        }
        const SupportTicket ticket = SupportTicket::fromJson(object, kNow);
        // All accepted rows use id 3, so the id is checked against the literal rather than a
        // column.
        QCOMPARE(ticket.id, 3);
        QCOMPARE(ticket.body, body);
        QCOMPARE(ticket.status, status);
        QCOMPARE(ticket.priority, priority);
        QCOMPARE(ticket.date, date);
    }

    // Only "open" and "in_progress" pass isActive here; the empty string shows that a ticket with
    // no status is not active.
    void activeStatuses() {
        SupportTicket ticket;
        for (const char *status : {"open", "in_progress"}) {
            ticket.status = QString::fromLatin1(status);
            QVERIFY(ticket.isActive());
        }
        for (const char *status : {"resolved", "closed", "archived", ""}) {
            ticket.status = QString::fromLatin1(status);
            QVERIFY(!ticket.isActive());
        }
    }

    // The staff flag comes from is_staff when present, otherwise from is_admin, otherwise false; a
    // non-boolean flag or a non-string body fails the message.
    void messages_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<bool>("staff");

        QTest::newRow("is_staff") << QByteArray(R"({"id": 1, "is_staff": true})") << true << true;
        QTest::newRow("is_admin when is_staff is absent")
            << QByteArray(R"({"id": 1, "is_admin": true})") << true << true;
        // An explicit false is_staff beats a true is_admin, so is_admin is read only when is_staff
        // is absent.
        QTest::newRow("is_staff wins")
            << QByteArray(R"({"id": 1, "is_staff": false, "is_admin": true})") << true << false;
        QTest::newRow("neither") << QByteArray(R"({"id": 1})") << true << false;
        QTest::newRow("no id") << QByteArray(R"({"body": "x"})") << false << false;
        QTest::newRow("staff as text")
            << QByteArray(R"({"id": 1, "is_staff": "true"})") << false << false;
        QTest::newRow("body a number") << QByteArray(R"({"id": 1, "body": 4})") << false << false;
    }

    void messages() {
        QFETCH(QByteArray, json);
        QFETCH(bool, parses);
        QFETCH(bool, staff);
        if (!parses) {
            QVERIFY_THROWS_EXCEPTION(FormatError,
                                     SupportMessage::fromJson(parseObject(json), kNow));
            return;
        }
        const SupportMessage message = SupportMessage::fromJson(parseObject(json), kNow);
        QCOMPARE(message.isStaff, staff);
        // None of the accepted rows carries created_at, so each message takes the kNow passed in.
        QCOMPARE(message.createdAt, kNow);
    }

    void detailKeepsTheOrder() {
        // Messages keep the order they arrive in: id 5 stays ahead of id 2, so nothing sorts them
        // by id.
        const TicketDetail detail = TicketDetail::fromJson(parseObject(R"({"id": 9,
            "messages": [{"id": 5, "body": "b"}, {"id": 2, "body": "a", "is_staff": true}]})"));
        QCOMPARE(detail.ticket.id, 9);
        QCOMPARE(detail.messages.size(), 2);
        QCOMPARE(detail.messages[0].body, QStringLiteral("b"));
        QVERIFY(detail.messages[1].isStaff);
        // A missing messages member gives an empty list rather than an error.
        QVERIFY(TicketDetail::fromJson(parseObject(R"({"id": 9})")).messages.isEmpty());
        // One malformed message fails the whole detail with FormatError instead of being skipped.
        QVERIFY_THROWS_EXCEPTION(
            FormatError,
            TicketDetail::fromJson(parseObject(R"({"id": 9, "messages": [{"id": "x"}]})")));
    }

    // Rows give an HTTP status (0 stands for no answer at all), the body as received, and the text
    // the wrapped exception must show.
    void failureWrapper_data() {
        QTest::addColumn<int>("status");  // 0: no answer
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");

        // A non-empty string detail is shown as is, whatever the status, even on a 500.
        QTest::newRow("detail wins")
            << 422 << QByteArray(R"({"detail": "Тема слишком длинная"})") << "Тема слишком длинная";
        QTest::newRow("detail on a 500")
            << 500 << QByteArray(R"({"detail": "db down"})") << "db down";
        // Without a usable detail a 401 gets its own text; an empty detail string counts as no
        // detail.
        QTest::newRow("401 without detail") << 401 << QByteArray("{}") << "Необходима авторизация.";
        QTest::newRow("empty detail")
            << 401 << QByteArray(R"({"detail": ""})") << "Необходима авторизация.";
        // A detail that is a list, not text, is ignored, and the row falls to the same generic
        // text as a 404 or no answer.
        QTest::newRow("detail not text")
            << 422 << QByteArray(R"({"detail": [{"msg": "x"}]})") << "Не удалось выполнить запрос.";
        QTest::newRow("404") << 404 << QByteArray() << "Не удалось выполнить запрос.";
        QTest::newRow("no answer") << 0 << QByteArray() << "Не удалось выполнить запрос.";
        // A 502 with a non-JSON body gets the server-error text.
        QTest::newRow("502") << 502 << QByteArray("<html>bad gateway</html>")
                             << "Ошибка сервера. Попробуй позже.";
    }

    void failureWrapper() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // An empty body becomes an absent value, a body starting with '{' is parsed as JSON, and
        // anything else is kept as a plain string.
        const JsonValue decoded = body.isEmpty()         ? JsonValue()
                                  : body.startsWith('{') ? parseJson(body)
                                                         : JsonValue(QString::fromUtf8(body));
        // Status 0 builds a connection error with no status or body; every other row builds a
        // bad-response error carrying both.
        const HttpError error =
            status == 0
                ? HttpError(HttpErrorKind::ConnectionError, QStringLiteral("refused"))
                : HttpError(HttpErrorKind::BadResponse, QStringLiteral("status"), status, decoded);
        QCOMPARE(supportExceptionFrom(error).detail(), text);
        // For every row the detail and the display text are expected to be the same string.
        QCOMPARE(supportExceptionFrom(error).displayText(), text);
    }

    // Rows are offsets from kNow; the ten-days-ago row builds its expected text with the same
    // local conversion, so it holds in any time zone.
    void relativeDates_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");

        QTest::newRow("just now") << kNow << "0 мин назад";
        // 3599 seconds is 59.98 minutes, cut down to 59, not rounded up to an hour.
        QTest::newRow("59 minutes 59 seconds") << kNow.addSecs(-3599) << "59 мин назад";
        QTest::newRow("one hour") << kNow.addSecs(-3600) << "1 ч назад";
        // 23 h 59 min 59 s is one second short of a day, so the text still counts hours.
        QTest::newRow("23 hours") << kNow.addSecs(-23 * 3600 - 3599) << "23 ч назад";
        // A date ten minutes ahead is clamped to "0 minutes ago" rather than shown as negative.
        QTest::newRow("in the future") << kNow.addSecs(600) << "0 мин назад";
        const QDateTime old = kNow.addDays(-10);
        QTest::newRow("days ago: day and month in local time")
            << old << old.toLocalTime().toString(QStringLiteral("dd.MM"));
    }

    void relativeDates() {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        QCOMPARE(supportRelativeDate(date, kNow), text);
    }

    // A time with a zone is shown in this machine's time; one without is
    // taken as local already.
    void messageTimesInLocalTime() {
        // 14:07 at +03:00 is 11:07 UTC; the expected text converts that instant to local time, so
        // the check does not depend on the machine's zone.
        const SupportMessage zoned = SupportMessage::fromJson(
            parseObject(R"({"id": 1, "created_at": "2026-03-05T14:07:00+03:00"})"));
        const QDateTime instant(QDate(2026, 3, 5), QTime(11, 7), Qt::UTC);
        QCOMPARE(supportMessageTime(zoned.createdAt),
                 instant.toLocalTime().toString(QStringLiteral("dd.MM HH:mm")));
        const SupportMessage local = SupportMessage::fromJson(
            parseObject(R"({"id": 1, "created_at": "2026-03-05T09:05:00"})"));
        // With no offset the time is shown unchanged, 09:05 on 05.03.
        QCOMPARE(supportMessageTime(local.createdAt), QStringLiteral("05.03 09:05"));
    }

    void labels() {
        QCOMPARE(supportStatusLabel("open"), QStringLiteral("Открыт"));
        QCOMPARE(supportStatusLabel("in_progress"), QStringLiteral("В работе"));
        QCOMPARE(supportStatusLabel("resolved"), QStringLiteral("Решён"));
        QCOMPARE(supportStatusLabel("closed"), QStringLiteral("Закрыт"));
        // An unknown status falls back to the open label and the primary tone.
        QCOMPARE(supportStatusLabel("weird"), QStringLiteral("Открыт"));
        QCOMPARE(supportStatusTone("weird"), QStringLiteral("primary"));
        QCOMPARE(supportPriorityLabel("urgent"), QStringLiteral("Срочно"));
        // An unknown priority falls back to the normal label.
        QCOMPARE(supportPriorityLabel("whatever"), QStringLiteral("Обычный"));
        QCOMPARE(supportPriorityTone("low"), QStringLiteral("muted"));
    }

    // --- against the fake ---------------------------------------------------

    void init() {
        // A fresh fake per test, so scripted answers and request counts never carry over between
        // tests.
        m_fake = std::make_unique<test::ServiceFakeFixture>();
        // Fails the test at once if the fake did not start listening.
        QVERIFY(m_fake->listening());
        m_container = std::make_unique<ProviderContainer>();
        // The client reads its token through this box, which holds the fake's demo account token.
        auto box = std::make_shared<test::TokenBox>();
        box->token = m_fake->demoToken();
        m_client = std::make_shared<HttpClient>(test::fakeClientOptions(*m_fake),
                                                test::tokenReaderFor(box));
        // Every provider in this container that reads httpClientProvider now talks to the fake
        // through this client.
        m_container->overrideWithValue(httpClientProvider, m_client);
    }

    void cleanup() {
        // Tears down in the reverse order of init: the container and what it built, then the
        // client, then the fake it talks to.
        m_container.reset();
        m_client.reset();
        m_fake.reset();
    }

    void serviceRoundTrip() {
        // After one create and one reply the fake's thread holds three messages, the last from
        // staff, and the ticket is in progress.
        const std::shared_ptr<SupportService> service = m_container->read(supportServiceProvider);
        const SupportTicket created = test::await(
            service->createTicket("Cannot connect", "Frankfurt times out every time", "high"));
        QCOMPARE(created.priority, QStringLiteral("high"));
        test::await(service->sendReply(created.id, "Still broken"));
        const TicketDetail detail = test::await(service->getTicket(created.id));
        QCOMPARE(detail.messages.size(), 3);
        QVERIFY(detail.messages.last().isStaff);
        QCOMPARE(detail.ticket.status, QStringLiteral("in_progress"));
        const QList<SupportTicket> list = test::await(service->getTickets());
        // The list puts the ticket just created first.
        QCOMPARE(list.first().id, created.id);
    }

    void closedTicketRefusesReplies() {
        // On the fake, ticket 7 refuses replies, and its detail text reaches the caller unchanged
        // inside a SupportException.
        const std::shared_ptr<SupportService> service = m_container->read(supportServiceProvider);
        try {
            test::await(service->sendReply(7, "Again"));
            QFAIL("the reply went through");
        } catch (const SupportException &error) {
            QCOMPARE(error.detail(), QStringLiteral("Ticket is closed"));
        }
    }

    void unreadableAnswerPassesThrough() {
        // A broken body is the client's failure: wrapped like the others.
        m_fake->service.script("/api/support", fake::FakeAnswer::malformed(), 1, "GET");
        const std::shared_ptr<SupportService> service = m_container->read(supportServiceProvider);
        QVERIFY_THROWS_EXCEPTION(SupportException, test::await(service->getTickets()));
        // A readable 200 whose tickets member is not a list fails in parsing, and that FormatError
        // is not wrapped.
        m_fake->service.script("/api/support",
                               fake::FakeAnswer::json(200, JsonObject{{"tickets", JsonArray{}}}), 1,
                               "GET");
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(service->getTickets()));
    }

    void listCreatesAndReloads() {
        // The empty listener only keeps the provider alive; the wait covers the first load, which
        // finds one ticket.
        Subscription keep = m_container->listenChanges(ticketListProvider, [] {});
        TicketListNotifier *list = m_container->notifier(ticketListProvider);
        QTRY_VERIFY(list->state().hasValue());
        QCOMPARE(list->state().value().size(), 1);

        const TicketListNotifier::CreateResult created =
            test::await(list->createTicket("Subject", "A long enough text", "normal"));
        QCOMPARE(created.outcome, TicketListNotifier::CreateOutcome::Created);
        QVERIFY(created.ticket);
        // The new ticket is already in the list state when createTicket returns.
        QCOMPARE(list->state().value().size(), 2);

        // The next POST is refused with a 422, so the outcome is Refused and no ticket comes back.
        m_fake->service.script(
            "/api/support", fake::FakeAnswer::json(422, JsonObject{{"detail", "no"}}), 1, "POST");
        const TicketListNotifier::CreateResult refused =
            test::await(list->createTicket("Subject", "A long enough text", "normal"));
        QCOMPARE(refused.outcome, TicketListNotifier::CreateOutcome::Refused);
        QVERIFY(!refused.ticket);
    }

    // The service created the ticket but its answer cannot be read: the
    // list is loaded again, where the ticket shows up.
    void unreadableCreationReloadsTheList_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("record of the wrong shape") << 0;
        QTest::newRow("broken body") << 1;
    }

    void unreadableCreationReloadsTheList() {
        QFETCH(int, answer);
        Subscription keep = m_container->listenChanges(ticketListProvider, [] {});
        TicketListNotifier *list = m_container->notifier(ticketListProvider);
        QTRY_VERIFY(list->state().hasValue());
        // The next POST answers 201 with either an id that is text or a body that cannot be
        // parsed.
        m_fake->service.script("/api/support",
                               answer == 0
                                   ? fake::FakeAnswer::json(201, JsonObject{{"id", "not a number"}})
                                   : fake::FakeAnswer::malformed(201),
                               1, "POST");
        // Counted before creating: afterwards there are exactly two more requests, the POST and
        // the reload of the list.
        const int loadsBefore = m_fake->service.requestsTo("/api/support").size();
        const TicketListNotifier::CreateResult result =
            test::await(list->createTicket("Subject", "A long enough text", "normal"));
        QCOMPARE(result.outcome, TicketListNotifier::CreateOutcome::Unreadable);
        QCOMPARE(m_fake->service.requestsTo("/api/support").size(), loadsBefore + 2);
    }

    void threadReplyAndRefusal() {
        // Ticket 7 is resolved on the fake, and sendReply resolves to false instead of throwing.
        Subscription keep = m_container->listenChanges(ticketThreadProviderFamily(7), [] {});
        TicketThreadNotifier *thread = m_container->notifier(ticketThreadProviderFamily(7));
        QTRY_VERIFY(thread->state().hasValue());
        QCOMPARE(thread->state().value().ticket.status, QStringLiteral("resolved"));
        QVERIFY(!test::await(thread->sendReply("Again")));
    }

    // The screen closed while the reply was on its way: the notifier goes
    // with it, and nothing loads the thread afterwards.
    void droppedThreadDoesNotReload() {
        // A fresh ticket, so the thread starts in a state that accepts replies.
        const SupportTicket ticket =
            test::await(m_container->read(supportServiceProvider)
                            ->createTicket("Subject", "Body text here", "low"));
        // The subscription sits in a unique_ptr so it can be dropped while the reply is still
        // pending.
        auto keep = std::make_unique<Subscription>(
            m_container->listenChanges(ticketThreadProviderFamily(ticket.id), [] {}));
        // QPointer turns null once the container deletes the notifier.
        QPointer<TicketThreadNotifier> thread =
            m_container->notifier(ticketThreadProviderFamily(ticket.id));
        QTRY_VERIFY(thread->state().hasValue());
        const QString path = QStringLiteral("/api/support/%1").arg(ticket.id);
        // The reply endpoint is scripted to answer only after 300 ms, leaving time to drop the
        // screen first.
        m_fake->service.script(path + QStringLiteral("/reply"),
                               fake::FakeAnswer::worldAfter(std::chrono::milliseconds(300)));
        const int loadsBefore = m_fake->service.requestsTo(path).size();
        QCoro::Task<bool> sending = thread->sendReply("Late");
        // Dropping the last listener makes the container delete the notifier while the reply is in
        // flight.
        keep.reset();
        QTRY_VERIFY(thread.isNull());
        // The reply still completes and reports success after its notifier is gone.
        QVERIFY(test::await(std::move(sending)));
        // A reload the reply set off would be out by now, or already back.
        QVERIFY(test::settleRequests(*m_client));
        // No request to the thread itself was made after the reply returned.
        QCOMPARE(m_fake->service.requestsTo(path).size(), loadsBefore);
    }

private:
    // The fake, client and container are rebuilt in init and released in cleanup for every test.
    std::unique_ptr<test::ServiceFakeFixture> m_fake;
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<ProviderContainer> m_container;
};

// No GUI objects are needed, but the awaits and QTRY waits run the event loop this main provides.
QTEST_GUILESS_MAIN(TestSupport)
#include "tst_support.moc"
